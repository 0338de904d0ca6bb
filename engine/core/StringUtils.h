// StringUtils.h: splitting wide text at a delimiter. Depends on nothing.
#pragma once

#include <string>
#include <vector>

namespace StringUtils {

// Splits at every delimiter (an 8-bit character, sign-extended, so one with the
// high bit set never matches). Empty pieces between delimiters are kept; the
// trailing piece is kept only when not empty.
std::vector<std::wstring> split(const std::wstring& text, char delimiter);

}  // namespace StringUtils
