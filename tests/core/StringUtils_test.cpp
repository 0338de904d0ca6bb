/*
 * Checks StringUtils::split on wide strings. Runs of delimiters give empty pieces, one trailing
 * delimiter adds none, and an empty text gives no pieces. A text that is only one delimiter gives
 * a single empty piece.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    std::wstring text;
    char delimiter;
    std::vector<std::wstring> pieces;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, Pieces) {
    EXPECT_EQ(StringUtils::split(GetParam().text, GetParam().delimiter), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Table, Split, ::testing::Values(
    SplitCase{L"ab cd", ' ', {L"ab", L"cd"}},
    SplitCase{L"ab  cd ", ' ', {L"ab", L"", L"cd"}},
    SplitCase{L"", ' ', {}},
    SplitCase{L" ", ' ', {L""}},
    SplitCase{L"a,b", ',', {L"a", L"b"}},
    SplitCase{L"\u00e9x\u00e9", static_cast<char>(0xE9), {L"\u00e9x\u00e9"}}));  // high-bit delimiter never matches

}  // namespace
