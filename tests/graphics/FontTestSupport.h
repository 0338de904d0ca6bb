// FontTestSupport.h: the staged engine font and a FreeType library installed as
// velk::freetypeLibrary for the lifetime of a test.
#pragma once

#include "engine/core/Velk.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace velk::test
