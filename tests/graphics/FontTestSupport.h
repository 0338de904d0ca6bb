// FontTestSupport.h: the staged engine font, a FreeType library installed as
// velk::freetypeLibrary for the lifetime of a test, and small bitmap (BDF) fonts written
// by the tests themselves.
#pragma once

#include "engine/core/Velk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velk::test {

inline std::string engineFontPath() {
    return std::string(VELK_RUNTIME_DIR) + "/assets/engine basics/OpenSans-Regular.ttf";
}

// Sets velk::freetypeLibrary to a fresh library and clears it again.
class ScopedFreeType {
public:
    ScopedFreeType() {
        EXPECT_EQ(FT_Init_FreeType(&velk::freetypeLibrary), 0);
    }
    ~ScopedFreeType() {
        FT_Done_FreeType(velk::freetypeLibrary);
        velk::freetypeLibrary = nullptr;
    }
    ScopedFreeType(const ScopedFreeType&) = delete;
    ScopedFreeType& operator=(const ScopedFreeType&) = delete;
};

// One glyph of a BDF font: its name, its character code and its rows of pixels, top row
// first, as strings of 0 and 1 of at most 8 pixels each.
struct BdfGlyph {
    std::string name;
    int code;
    std::vector<std::string> rows;
};

// The text of a BDF font whose one strike is pixelSize pixels high (ascent pixelSize - 4,
// descent 4), holding the glyphs, each 8 pixels wide in advance.
inline std::string bdfFont(int pixelSize, const std::vector<BdfGlyph>& glyphs) {
    std::ostringstream out;
    out << "STARTFONT 2.1\nFONT -tamboro-test-medium-r-normal--" << pixelSize << "-" << pixelSize * 10
        << "-75-75-c-80-iso10646-1\nSIZE " << pixelSize << " 75 75\nFONTBOUNDINGBOX 8 " << pixelSize
        << " 0 -4\nSTARTPROPERTIES 5\nPIXEL_SIZE " << pixelSize << "\nFONT_ASCENT " << pixelSize - 4
        << "\nFONT_DESCENT 4\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS "
        << glyphs.size() << "\n";
    for (const BdfGlyph& glyph : glyphs) {
        out << "STARTCHAR " << glyph.name << "\nENCODING " << glyph.code << "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX "
            << glyph.rows[0].size() << " " << glyph.rows.size() << " 0 0\nBITMAP\n";
        for (const std::string& row : glyph.rows) {
            const unsigned long bits = std::stoul(row, nullptr, 2) << (8 - row.size());
            out << std::hex << std::uppercase << (bits < 16 ? "0" : "") << bits << std::dec << "\n";
        }
        out << "ENDCHAR\n";
    }
    out << "ENDFONT\n";
    return out.str();
}

}  // namespace velk::test
