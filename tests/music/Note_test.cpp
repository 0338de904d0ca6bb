/*
 * Checks how a single Note draws itself as text, how an AutoTrack joins its children's pictures,
 * and which note lengths the Note constructor accepts or rejects. Each character stands for a
 * sixty-fourth of a whole note. The first character is the volume's symbol and the rest are
 * dashes. Lengths of one thousandth or less end the process with status 2.
 */
#include "game/music/AutoTrack.h"
#include "game/music/Note.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A length of 0.25 is 0.25 × 64 = 16 characters: the symbol followed by 15 dashes.
struct PictureCase {
    float length;
    float volume;
    std::string picture;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.length << " " << c.volume; }

class NotePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NotePicture, SymbolByVolumeAndOneCharacterPerSixtyFourth) {
    const PictureCase& c = GetParam();
    const Note note(c.length, c.volume);
    EXPECT_EQ(note.toString(), c.picture);
}

// Volumes 1, 0.5 and 0.25 give X, x and *; every other volume gives 0. A partial sixty-fourth
// still takes a whole character.
INSTANTIATE_TEST_SUITE_P(
    Table, NotePicture,
    ::testing::Values(PictureCase{0.25f, 1.0f, "X" + std::string(15, '-')},
                      PictureCase{0.0625f, 0.5f, "x---"},
                      PictureCase{0.03125f, 0.25f, "*-"},
                      PictureCase{1.0f / 64.0f, 1.0f, "X"},
                      PictureCase{0.25f, 0.75f, "0" + std::string(15, '-')},
                      PictureCase{0.25f, 0.0f, "0" + std::string(15, '-')},
                      PictureCase{0.02f, 1.0f, "X-"},           // 1.28 sixty-fourths: rounded up
                      PictureCase{0.0625f, 0.5000001f, "0---"},  // volumes compare exactly
                      PictureCase{1.0f, 0.5f, "x" + std::string(63, '-')}));

TEST(TrackPicture, ChildrenInOrderWithoutSeparators) {
    AutoTrack track(120.0f, 1.0f);
    EXPECT_EQ(track.toString(), "");
    track.children = {new Note(0.0625f, 1.0f), new Note(0.03125f, 0.25f), new Note(0.125f, 0.0f)};
    // 0.0625, 0.03125 and 0.125 give 4, 2 and 8 characters, so 14 in all.
    EXPECT_EQ(track.toString(), "X---*-0-------");
}

// Lengths from the contract's edge; the fatal stop is caught as an exception here
// and checked for its exit status in the death test below.
TEST(NoteLength, AboveOneThousandthIsAccepted) {
    // Each accepted length is stored exactly as given.
    for (float length : {0.0011f, 0.001f, 1.0f / 32.0f}) {
        const Note note(length, 1.0f);
        EXPECT_EQ(note.length, length);
    }
}

TEST(NoteLengthDeathTest, OneThousandthOrLessEndsTheProgramWithStatus2) {
    // The threadsafe style runs the dying child in a freshly started copy of the test binary. The
    // pattern is matched against the child's standard error.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (float length : {0.0009f, 0.0f, -0.25f}) {
        EXPECT_EXIT(Note(length, 1.0f), ::testing::ExitedWithCode(2), "^fatal: a note must be longer")
            << "length " << length;
    }
}

}  // namespace
