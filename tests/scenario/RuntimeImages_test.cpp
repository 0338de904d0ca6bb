// The run-time images drawn by the build's generator, read back as the textures read them.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <string>

namespace {

// Image owns the decoded buffer through pixels, which frees it with stbi_image_free, so load can
// return an Image by move while the buffer keeps a single owner.
struct Image {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const {
        // The offset is (y * width + x) * channels, widened before multiplying; for the 128-wide,
        // 4-channel logo, at(64, 2) is (2 * 128 + 64) * 4 = 1280 bytes in.
        return pixels.get() + (static_cast<size_t>(y) * width + x) * channels;  // top row first
    }
};

Image load(const std::string& name) {
    Image image;
    const std::string path = std::string(VELK_RUNTIME_DIR) + "/assets/" + name;
    // Asking for 0 channels keeps the file's own channel count, which stbi_load writes into
    // channels and the tests then check.
    image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &image.channels, 0));
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; each caller
    // ASSERTs afterwards so at() never reads a null buffer.
    EXPECT_NE(image.pixels, nullptr) << path;
    return image;
}

TEST(RuntimeImages, LogoIsAnOpaqueDrumOnATransparentGround) {
    const Image logo = load("textures/logo.png");
    ASSERT_NE(logo.pixels, nullptr);
    EXPECT_EQ(logo.width, 128);
    EXPECT_EQ(logo.height, 128);
    EXPECT_EQ(logo.channels, 4);
    // The four corners and a point near the top middle must be fully transparent.
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 2}}) {
        EXPECT_EQ(logo.at(x, y)[3], 0) << x << "," << y;
    }
    // The shell is red, the head light, both opaque.
    const unsigned char* shell = logo.at(38, 85);
    EXPECT_EQ(shell[3], 255);
    // Red means a high first channel and a low second one.
    EXPECT_GT(shell[0], 150);
    EXPECT_LT(shell[1], 80);
    const unsigned char* head = logo.at(64, 62);
    EXPECT_EQ(head[3], 255);
    // A sum above 600 makes the head near white, about 200 or more per channel on average.
    EXPECT_GT(head[0] + head[1] + head[2], 600);
}

TEST(RuntimeImages, SubstituteIsAMagentaAndBlackCheckerboard) {
    const Image zumbrel = load("engine basics/img_zumbrel.jpg");
    ASSERT_NE(zumbrel.pixels, nullptr);
    EXPECT_EQ(zumbrel.width, 256);
    EXPECT_EQ(zumbrel.height, 256);
    EXPECT_EQ(zumbrel.channels, 3);
    // Squares are 32 pixels wide, so 16 + 32k hits each of the 8 by 8 centres; at (48, 16) the
    // index sum 1 + 0 is odd, so that square is black.
    for (int y = 16; y < 256; y += 32) {
        for (int x = 16; x < 256; x += 32) {
            const unsigned char* p = zumbrel.at(x, y);
            const bool magenta = ((x / 32 + y / 32) % 2) == 0;
            // Square centres, well away from the compression's edge ringing.
            EXPECT_NEAR(p[0], magenta ? 255 : 0, 12) << x << "," << y;
            EXPECT_NEAR(p[1], 0, 12) << x << "," << y;
            EXPECT_NEAR(p[2], magenta ? 255 : 0, 12) << x << "," << y;
        }
    }
}

TEST(RuntimeImages, CursorIsAnArrowWithItsTipOnTheTopLeftPixel) {
    const Image cursor = load("engine basics/cursor.png");
    ASSERT_NE(cursor.pixels, nullptr);
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.channels, 4);
    // The tip is the single opaque pixel of the top row's start.
    EXPECT_EQ(cursor.at(0, 0)[3], 255) << "the tip";
    EXPECT_EQ(cursor.at(1, 0)[3], 0) << "nothing right of the tip";
    EXPECT_EQ(cursor.at(31, 31)[3], 0);
    EXPECT_EQ(cursor.at(25, 5)[3], 0);
    const unsigned char* inside = cursor.at(3, 10);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(inside[0] + inside[1] + inside[2], 3 * 255) << "white inside";
    const unsigned char* edge = cursor.at(0, 10);
    EXPECT_EQ(edge[3], 255);
    EXPECT_EQ(edge[0] + edge[1] + edge[2], 0) << "black outline";
    // Every pixel is either fully drawn or fully clear.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int a = cursor.at(x, y)[3];
            EXPECT_TRUE(a == 0 || a == 255) << x << "," << y;
        }
    }
}

}  // namespace
