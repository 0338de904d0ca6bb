// Elements drawn directly, read back from an off-screen buffer in window pixels: the
// exact box of the background, its colour offsets and alpha, siblings with their own
// colours painted in tree order, hidden subtrees, and backgrounds without an area.
#include "engine/graphics/Plane.h"

#include "UIPixelTest.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using velk::test::Bytes;

namespace {

using Rgba = std::array<unsigned char, 4>;
// Expected bytes in RGBA order, one byte per channel, as read back from the target.
const Rgba CLEAR = {0, 0, 0, 0};
const Rgba WHITE = {255, 255, 255, 255};
const Rgba BLACK = {0, 0, 0, 255};
const Rgba RED = {255, 0, 0, 255};
const Rgba GREEN = {0, 255, 0, 255};
const Rgba BLUE = {0, 0, 255, 255};

struct Box {
    // Half-open pixel rectangle: a box with x0 == x1 or y0 == y1 holds no pixel, which the tests
    // use for a background without area.
    int x0, y0, x1, y1;  // pixels x0..x1-1, y0..y1-1
    bool has(unsigned x, unsigned y) const {
        // Casting to int keeps the comparison signed, so negative box edges compare as numbers
        // instead of wrapping.
        return static_cast<int>(x) >= x0 && static_cast<int>(x) < x1 && static_cast<int>(y) >= y0 &&
               static_cast<int>(y) < y1;
    }
};

class UIRenderTest : public velk::test::UIPixelTest {
protected:
    // Every pixel of the target against the expected picture.
    void expectPicture(const Bytes& pixels, const std::function<Rgba(unsigned, unsigned)>& expected) {
        int wrong = 0;
        for (unsigned y = 0; y < H; ++y) {
            for (unsigned x = 0; x < W; ++x) {
                const Bytes got = target->pixel(pixels, x, y);
                const Rgba want = expected(x, y);
                // The short-circuit counts every mismatch but reports only the first five, so a
                // shifted box gives a handful of messages and one failing final check.
                if (!std::equal(want.begin(), want.end(), got.begin()) && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got[0]) << " " << int(got[1])
                                  << " " << int(got[2]) << " " << int(got[3]) << ", expected " << int(want[0])
                                  << " " << int(want[1]) << " " << int(want[2]) << " " << int(want[3]);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(UIRenderTest, BackgroundFillsExactlyItsBoxInItsColour) {
    // Placed at (10, 20) with size 100 by 40, so the background spans x 10..109 and y 20..59.
    NodeUI* e = place(root, 10.f, 20.f, 100.f, 40.f);
    const Box box{10, 20, 110, 60};
    // bgColor is an offset from white: 0 leaves a channel at 255 and -1 takes it to 0, so {0, -1,
    // -1, 1} draws red, while alpha 0 draws nothing whatever the colour.
    struct Row {
        glm::vec4 colour;
        Rgba inside;
    } rows[] = {
        {{0.f, 0.f, 0.f, 1.f}, WHITE},
        {{-1.f, -1.f, -1.f, 1.f}, BLACK},
        {{0.f, -1.f, -1.f, 1.f}, RED},
        {{0.f, 0.f, 0.f, 0.f}, CLEAR},
        {{-1.f, -1.f, -1.f, 0.f}, CLEAR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "colour " << row.colour.r << " " << row.colour.g << " " << row.colour.b
                                        << " " << row.colour.a);
        e->bgColor = row.colour;
        const Bytes pixels = draw();
        expectPicture(pixels, [&](unsigned x, unsigned y) { return box.has(x, y) ? row.inside : CLEAR; });
    }
    // Margins move the background in; paddings widen it.
    e->bgColor = {0.f, 0.f, 0.f, 1.f};
    e->setMargin(3.f);
    e->setPadding(2.f, 4.f);
    // Margin 3 shifts the origin to (13, 23); padding 2 sideways and 4 vertically adds 4 and 8,
    // giving 104 by 48 pixels: x 13..116, y 23..70.
    const Box padded{13, 23, 117, 71};
    expectPicture(draw(), [&](unsigned x, unsigned y) { return padded.has(x, y) ? WHITE : CLEAR; });
    expectNoGLError("drawing elements");
}

TEST_F(UIRenderTest, SiblingsKeepTheirColoursLaterOnesCoverAndHiddenSubtreesVanish) {
    NodeUI* red = place(root, 10.f, 10.f, 40.f, 30.f);
    red->bgColor = {0.f, -1.f, -1.f, 1.f};
    NodeUI* green = place(root, 30.f, 20.f, 40.f, 30.f);
    green->bgColor = {-1.f, 0.f, -1.f, 1.f};
    NodeUI* blue = place(root, 80.f, 10.f, 40.f, 40.f);
    blue->bgColor = {-1.f, -1.f, 0.f, 1.f};
    NodeUI* inner = place(blue, 5.f, 5.f, 10.f, 10.f);  // white, over its parent
    const Box redBox{10, 10, 50, 40}, greenBox{30, 20, 70, 50}, blueBox{80, 10, 120, 50}, innerBox{85, 15, 95, 25};

    // Checks go from the topmost paint down: inner over blue, and green over red where they
    // overlap at x 30..49, y 20..39, because later siblings are painted later.
    auto picture = [&](bool blueShown) {
        return [=](unsigned x, unsigned y) {
            if (blueShown && innerBox.has(x, y)) return WHITE;
            if (blueShown && blueBox.has(x, y)) return BLUE;
            if (greenBox.has(x, y)) return GREEN;
            if (redBox.has(x, y)) return RED;
            return CLEAR;
        };
    };
    expectPicture(draw(), picture(true));

    // A refused removal (the child is blue's, not root's) changes nothing on screen.
    EXPECT_EQ(root->removeChild(inner), -1);
    expectPicture(draw(), picture(true));

    // Hidden: neither the element nor its children are drawn, but they are still measured.
    blue->visible = false;
    // Resized while its parent is hidden; the scale check below shows the layout still reached it.
    inner->setWidth(20.f);
    expectPicture(draw(), picture(false));
    EXPECT_EQ(inner->background->firstParent()->scaleVector.x, 20.f);
    blue->visible = true;
    // Inner is now 20 wide from x 85, ending at 104, still inside blue's 80..119.
    const Box widerInner{85, 15, 105, 25};
    expectPicture(draw(), [&](unsigned x, unsigned y) {
        if (widerInner.has(x, y)) return WHITE;
        return picture(true)(x, y);
    });
}

TEST_F(UIRenderTest, BackgroundWithoutAreaLeavesItsChildrenDrawnAndShowsOnceItHasOne) {
    NodeUI* flat = place(root, 10.f, 20.f, 100.f, 0.f);
    NodeUI* child = place(flat, 5.f, 0.f, 10.f, 10.f);
    child->bgColor = {0.f, -1.f, -1.f, 1.f};
    // The child at (5, 0) inside flat at (10, 20) covers x 15..24, y 20..29 whether or not flat
    // has an area.
    const Box childBox{15, 20, 25, 30};
    const struct {
        const char* name;
        float width, height;
        Box background;  // empty when the element has no area
    } rows[] = {
        {"no height", 100.f, 0.f, {0, 0, 0, 0}},
        {"no width", 0.f, 40.f, {0, 0, 0, 0}},
        {"both again", 100.f, 40.f, {10, 20, 110, 60}},
        {"flat once more", 100.f, 0.f, {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows go back to zero height after a full size, so a background still drawn from the
        // previous row would fail the picture.
        flat->setWidth(row.width);
        flat->setHeight(row.height);
        expectPicture(draw(), [&](unsigned x, unsigned y) {
            if (childBox.has(x, y)) return RED;
            return row.background.has(x, y) ? WHITE : CLEAR;
        });
        // The background keeps its visible flag throughout: its absence on screen comes from the
        // zero size alone.
        EXPECT_TRUE(flat->background->visible);
    }
}

}  // namespace
