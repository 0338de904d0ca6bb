// The interface length's three kinds: which values are automatic, ratios and pixels,
// and which size each kind reports.
#include "engine/ui/UIUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each row gives a value and the kind setSize must assign to it; per the table, values just above
// 1 (1.00001) still count as ratios, while 1.0001 is pixels.
TEST(UIUnit, SetSizeClassifiesAndGetSizeReportsTheKindsSize) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float value;
        int type;
    } rows[] = {
        {-1.f, UIUnit::AUTO},       {-1e-30f, UIUnit::AUTO},     {-0.0f, UIUnit::RATIONAL},
        {0.f, UIUnit::RATIONAL},    {0.5f, UIUnit::RATIONAL},    {1.f, UIUnit::RATIONAL},
        {1.00001f, UIUnit::RATIONAL}, {1.0001f, UIUnit::PIXEL},  {1.5f, UIUnit::PIXEL},
        {nan, UIUnit::PIXEL},       {1e9f, UIUnit::PIXEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "value " << row.value);
        UIUnit unit;
        // Distinct presets show which field setSize overwrote and which one getSize reports.
        unit.pixelSize = 7.f;
        unit.rationalSize = 0.25f;
        unit.measuredSize = 3.f;
        unit.setSize(row.value);
        EXPECT_EQ(unit.type, row.type);
        switch (row.type) {
            case UIUnit::AUTO:  // the stored sizes stay; the measured one is reported
                EXPECT_EQ(unit.pixelSize, 7.f);
                EXPECT_EQ(unit.rationalSize, 0.25f);
                EXPECT_EQ(unit.getSize(), 3.f);
                break;
            // A ratio leaves pixelSize alone, and getSize reports the measured 3, not the ratio.
            case UIUnit::RATIONAL:
                EXPECT_EQ(unit.rationalSize, row.value);
                // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared separately to
                // show -0.0 is stored as given.
                EXPECT_EQ(std::signbit(unit.rationalSize), std::signbit(row.value));
                EXPECT_EQ(unit.pixelSize, 7.f);
                EXPECT_EQ(unit.getSize(), 3.f);
                break;
            default:
                // NaN never equals itself, so EXPECT_EQ cannot check it; isnan does.
                if (std::isnan(row.value)) {
                    EXPECT_TRUE(std::isnan(unit.pixelSize));
                    EXPECT_TRUE(std::isnan(unit.getSize()));
                } else {
                    EXPECT_EQ(unit.pixelSize, row.value);
                    EXPECT_EQ(unit.getSize(), row.value);
                }
                EXPECT_EQ(unit.rationalSize, 0.25f);
        }
    }
    // A default unit is a pixel length of 0 whose stored ratio is 1.
    UIUnit fresh;
    EXPECT_EQ(fresh.type, UIUnit::PIXEL);
    EXPECT_EQ(fresh.getSize(), 0.f);
    EXPECT_EQ(fresh.rationalSize, 1.f);
}

}  // namespace
