/*
 * Tests the file helpers: reading a whole file, creating an empty file only when none exists, and
 * replacing content through a temporary. It also checks the corners of a Rectangle whose y grows
 * upward.
 */
#include "engine/core/FileUtils.h"
#include "engine/core/Rectangle.h"

#include "engine/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using velk::test::TempDir;

TEST(FileUtils, ReadsWholeFileIncludingZeroBytesAndNoNewline) {
    TempDir dir;
    // The length 17 keeps the embedded NUL, which a plain literal would cut off after 13 bytes.
    const std::string content("line one\nline\0two", 17);
    velk::test::writeWholeFile(dir.file("a.bin"), content);
    EXPECT_EQ(FileUtils::readFile(dir.file("a.bin")), content);
}

TEST(FileUtils, MissingFileReadsAsTheErrorText) {
    TempDir dir;
    // Working inside the folder keeps the name relative, so the error text holds exactly a.txt.
    velk::test::ScopedChdir here(dir.path());
    EXPECT_EQ(FileUtils::readFile("a.txt"), "\tERROR: file \"a.txt\" could not be opened for reading.\n");
}

TEST(FileUtils, CreateFileIfMissingKeepsExistingContent) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    EXPECT_FALSE(FileUtils::fileExists(path));
    EXPECT_TRUE(FileUtils::createFileIfMissing(path));
    EXPECT_TRUE(FileUtils::fileExists(path));
    EXPECT_EQ(velk::test::readWholeFile(path), "");
    velk::test::writeWholeFile(path, "kept");
    EXPECT_TRUE(FileUtils::createFileIfMissing(path));
    EXPECT_EQ(velk::test::readWholeFile(path), "kept");
}

TEST(FileUtils, UncreatableFileIsAReportedError) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/f.txt");
    EXPECT_FALSE(FileUtils::createFileIfMissing(path));  // switch off: reported, no stop
    velk::test::FatalCatcher catcher;
    Log::throwOnError = true;
    // With throwing on, the same failure stops; the inner catch checks the message and rethrows so
    // EXPECT_THROW still sees it.
    EXPECT_THROW(
        {
            try {
                FileUtils::createFileIfMissing(path);
            } catch (const velk::test::FatalError& e) {
                EXPECT_EQ(std::string(e.what()), "File \"" + path + "\" could not be created.");
                throw;
            }
        },
        velk::test::FatalError);
    Log::throwOnError = false;
}

TEST(FileUtils, AtomicWriteReplacesContentAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("c.json");
    velk::test::writeWholeFile(path, "old content that is longer");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new"));
    EXPECT_EQ(velk::test::readWholeFile(path), "new");
    // No temporary is left beside the target after a successful replace.
    EXPECT_FALSE(FileUtils::fileExists(path + ".tmp"));
    // A target in a missing folder makes the write return false.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("missing/c.json"), "x"));
}

TEST(Rectangle, CornersWithYUp) {
    const velk::Rectangle r(1.f, 2.f, 3.f, 4.f);
    const struct {
        velk::Point p;
        float x, y;
    } table[] = {{r.getTopLeft(), 1, 6}, {r.getTopRight(), 4, 6}, {r.getBottomLeft(), 1, 2}, {r.getBottomRight(), 4, 2}};
    for (const auto& row : table) {
        EXPECT_EQ(row.p.x, row.x);
        EXPECT_EQ(row.p.y, row.y);
    }
}

}  // namespace
