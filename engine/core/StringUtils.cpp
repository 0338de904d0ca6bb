/*
 * Splits wide text at one delimiter by scanning each character and cutting a piece at every match.
 */
#include "engine/core/StringUtils.h"

std::vector<std::wstring> StringUtils::split(const std::wstring& text, char delimiter) {
    const wchar_t wide = static_cast<wchar_t>(static_cast<signed char>(delimiter));
    std::vector<std::wstring> pieces;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == wide) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Example: "a,,b," gives "a", "", "b"; the empty tail is dropped, and empty text gives no
    // pieces at all.
    if (!current.empty()) pieces.push_back(current);
    return pieces;
}
