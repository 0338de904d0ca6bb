/*
 * Tests the TGA writer and the texture save path built on it. Each 2x2 image of 1 to 4 channels is
 * compared byte for byte with a hand-built 18-byte header plus the expected pixel bytes. Refused
 * inputs, a missing folder and a disk that fills up must all fail. writeNewTga must create only
 * new files and report Written, Exists or Failed. Texture::saveImageData is run from a temporary
 * working directory and must write under data/images, or throw a FatalError with a fixed message
 * while Log::throwOnError is set.
 */
#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TgaWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::readWholeFile;
using velk::test::ScopedChdir;
using velk::test::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

// Builds the 18-byte TGA header: byte 2 is the image type (2 true-colour, 3 greyscale), bytes 12
// and 14 are the little-endian width and height (both 2), byte 16 is bits per pixel and byte 17
// the descriptor, whose low bits give 8 alpha bits for the 2- and 4-channel cases.
std::string header(unsigned char type, unsigned char bits, unsigned char descriptor) {
    const unsigned char h[18] = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, bits, descriptor};
    return std::string(reinterpret_cast<const char*>(h), 18);
}

std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

struct TgaCase {
    int channels;
    Bytes pixels;      // 2x2, rows in memory order
    std::string file;  // the whole expected file
};

// Lets gtest name a failing case by its channel count instead of dumping the byte vectors.
void PrintTo(const TgaCase& c, std::ostream* os) { *os << c.channels << " channels"; }

// Four distinct pixels; the writer must swap red and blue and keep the row order.
const TgaCase kCases[] = {
    {1, {10, 20, 30, 40}, header(3, 8, 0) + str({10, 20, 30, 40})},
    {2, {10, 11, 20, 21, 30, 31, 40, 41}, header(3, 16, 8) + str({10, 11, 20, 21, 30, 31, 40, 41})},
    {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     header(2, 24, 0) + str({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10})},
    {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     header(2, 32, 8) + str({3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16})},
};

class TgaLayout : public ::testing::TestWithParam<TgaCase> {};

TEST_P(TgaLayout, TwoByTwoImageIsWrittenByteForByte) {
    const TgaCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("out.tga");
    // ASSERT rather than EXPECT, so a failed write stops the test before the file is read.
    ASSERT_TRUE(velk::writeTga(path, 2, 2, c.channels, c.pixels.data()));
    EXPECT_EQ(readWholeFile(path), c.file);
}

// The case names become "1" to "4", one per channel count.
INSTANTIATE_TEST_SUITE_P(Channels, TgaLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.param.channels); });

TEST(TgaWriter, RefusesWhatItCannotWriteAndLeavesNoFile) {
    TempDir dir;
    const unsigned char px[16] = {};
    // Five and zero channels, null pixels and a path in a missing folder must each return false.
    EXPECT_FALSE(velk::writeTga(dir.file("x.tga"), 2, 2, 5, px));
    EXPECT_FALSE(velk::writeTga(dir.file("x.tga"), 2, 2, 0, px));
    EXPECT_FALSE(velk::writeTga(dir.file("x.tga"), 2, 2, 4, nullptr));
    EXPECT_FALSE(velk::writeTga(dir.file("missing/x.tga"), 2, 2, 4, px));
    // None of the refused calls may leave x.tga behind.
    EXPECT_NE(access(dir.file("x.tga").c_str(), F_OK), 0);
}

// A disk that fills up: the bytes are buffered and the failure shows at the close.
TEST(TgaWriter, FullDiskIsAFailure) {
    TempDir dir;
    const std::string path = dir.file("full.tga");
    // Opening /dev/full succeeds but writing to it fails with no space left, so the writer has to
    // report false even though the file opened.
    ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    const unsigned char px[16] = {};
    EXPECT_FALSE(velk::writeTga(path, 2, 2, 4, px));
}

// Exclusive creation: an existing file (even a dangling link to one) is left alone and
// told apart from a failure.
TEST(TgaWriter, NewFileNeverReplacesOne) {
    TempDir dir;
    // Only the first four bytes are non-zero; the header is all this test inspects.
    const unsigned char px[16] = {1, 2, 3, 4};
    const std::string path = dir.file("new.tga");
    EXPECT_EQ(velk::writeNewTga(path, 2, 2, 4, px), velk::NewFileResult::Written);
    const std::string written = readWholeFile(path);
    EXPECT_EQ(written.substr(0, 18), header(2, 32, 8));
    // A second call at another size must leave the existing file exactly as it was.
    EXPECT_EQ(velk::writeNewTga(path, 1, 1, 4, px), velk::NewFileResult::Exists);
    EXPECT_EQ(readWholeFile(path), written);
    const std::string link = dir.file("link.tga");
    // The link points at a file that does not exist; it must still count as existing and must not
    // be followed.
    ASSERT_EQ(symlink(dir.file("elsewhere.tga").c_str(), link.c_str()), 0);
    EXPECT_EQ(velk::writeNewTga(link, 2, 2, 4, px), velk::NewFileResult::Exists);
    EXPECT_NE(access(dir.file("elsewhere.tga").c_str(), F_OK), 0) << "written through a link";
    // A missing folder and a zero width are failures, kept apart from Exists.
    EXPECT_EQ(velk::writeNewTga(dir.file("missing/x.tga"), 2, 2, 4, px), velk::NewFileResult::Failed);
    EXPECT_EQ(velk::writeNewTga(dir.file("bad.tga"), 0, 2, 4, px), velk::NewFileResult::Failed);
}

// A texture built in memory, as a snapshot is (no GL needed for saving).
class TextureSave : public ::testing::Test {
protected:
    // Runs after the members are built, so the working directory is already the temporary one and
    // the relative data/images path lands inside it.
    void SetUp() override {
        ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("data/images").c_str(), 0755), 0);
        texture.width = 2;
        texture.height = 2;
        texture.channels = 3;
        unsigned char* px = new unsigned char[12];
        for (int i = 0; i < 12; ++i) px[i] = static_cast<unsigned char>(i + 1);
        // Pixels 1 to 12 are handed to the texture as heap memory, giving the same 2x2 RGB image
        // as the 3-channel layout case.
        texture.adoptData(px, Texture::PixelSource::Heap);
        // Makes logged errors throw FatalError so the tests can catch them; TearDown resets it so
        // other tests see the default.
        Log::throwOnError = true;  // as the application runs
    }
    void TearDown() override { Log::throwOnError = false; }

    TempDir dir;
    // cd uses dir.path(), so dir must stay declared before it to be built first.
    ScopedChdir cd{dir.path()};
    Texture texture{"", true, false, false};
};

TEST_F(TextureSave, WritesUnderDataImages) {
    FatalCatcher catcher;
    // A bare name is saved under data/images relative to the current directory, with red and blue
    // swapped as in the layout cases.
    EXPECT_NO_THROW(texture.saveImageData("shot.tga"));
    EXPECT_EQ(readWholeFile("data/images/shot.tga"),
              header(2, 24, 0) + str({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST_F(TextureSave, FailuresAreReportedAsErrors) {
    // The link sits inside data/images, so the texture's own path for full.tga leads to /dev/full.
    ASSERT_EQ(symlink("/dev/full", "data/images/full.tga"), 0);
    FatalCatcher catcher;
    struct {
        const char* name;
        bool dropData;
    } cases[] = {{"full.tga", false}, {"nofolder/x.tga", false}, {"empty.tga", true}};
    for (const auto& c : cases) {
        if (c.dropData) texture.unloadImageData();
        try {
            texture.saveImageData(c.name);
            ADD_FAILURE() << c.name << " reported as saved";
        } catch (const FatalError& e) {
            // Every failure must carry the same message built from the full relative path.
            EXPECT_EQ(std::string(e.what()), std::string("Texture \"data/images/") + c.name + "\" not saved");
        }
    }
    // Saving a texture without data must not leave even an empty file behind.
    EXPECT_NE(access("data/images/empty.tga", F_OK), 0);
}

}  // namespace
