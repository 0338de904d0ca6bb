// TgaWriter.h: writes pixels as an uncompressed TGA file (screenshots, texture snapshots).
// Depends on nothing. The rows are written in the order they are held, first row first,
// with the origin at the lower left; 3 and 4 channels become BGR(A) true colour, 1 and 2
// channels grey (with alpha).
#pragma once

#include <string>

namespace velk {

// Writes width x height pixels of `channels` bytes each (1 to 4, rows tightly packed).
// Checks every write and the close; on any failure removes the partial file and
// returns false.
bool writeTga(const std::string& path, int width, int height, int channels,
              const unsigned char* pixels);

enum class NewFileResult { Written, Exists, Failed };

// As writeTga, but the file is created exclusively: an existing file is left untouched
// and reported as Exists, so a caller can pick another name without a race.
NewFileResult writeNewTga(const std::string& path, int width, int height, int channels,
                          const unsigned char* pixels);

}  // namespace velk
