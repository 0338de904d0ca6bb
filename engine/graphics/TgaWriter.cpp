/*
 * Writes a tightly packed pixel buffer as an uncompressed TGA: an 18-byte header, then the rows in
 * the order they lie in the buffer. Both public functions check the image with validImage and open
 * the stream in their own way. They then hand the stream to writeAndClose, which owns it from then
 * on: it writes, closes and, on any failure, deletes the file. writeNewTga differs only in
 * creating the file exclusively and in reporting an existing file apart from other failures.
 */
#include "engine/graphics/TgaWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Stores the low 16 bits least significant byte first, as the TGA header fields are little-endian;
// for example 640 = 0x0280 gives the bytes 0x80, 0x02.
void putLittle16(unsigned char* at, int value) {
    at[0] = static_cast<unsigned char>(value & 0xff);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

bool writeAll(std::FILE* file, const unsigned char* bytes, size_t count) {
    // A zero count succeeds without calling fwrite; otherwise it succeeds only when fwrite reports
    // every byte written.
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

bool validImage(int width, int height, int channels, const unsigned char* pixels) {
    // The 0xffff limits match the 16-bit width and height fields, so putLittle16 never loses high
    // bits.
    return pixels != nullptr && channels >= 1 && channels <= 4 && width > 0 && height > 0 &&
           width <= 0xffff && height <= 0xffff;
}

// Writes the whole file to an open stream and closes it; on any failure removes the
// partial file.
bool writeAndClose(std::FILE* file, const std::string& path, int width, int height, int channels,
                   const unsigned char* pixels) {
    // Zero-initialised, so the ID length, colour map and x/y origin fields not set below stay
    // zero.
    unsigned char header[18] = {};
    header[2] = channels >= 3 ? 2 : 3;  // true colour : grey
    putLittle16(header + 12, width);
    putLittle16(header + 14, height);
    // Bits per pixel are 8, 16, 24 or 32 for 1 to 4 channels.
    header[16] = static_cast<unsigned char>(8 * channels);
    header[17] = (channels == 2 || channels == 4) ? 8 : 0;  // alpha bits, origin lower left

    bool ok = writeAll(file, header, sizeof header);
    // Computed in size_t so that rowBytes * y does not overflow int on large images.
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<unsigned char> row(rowBytes);
    // The loop stops at the first failed row; the close below still runs.
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char* src = pixels + rowBytes * y;
        if (channels >= 3) {
            // Swaps red and blue into the scratch row because TGA stores BGR(A); source bytes 10,
            // 20, 30 are written as 30, 20, 10.
            for (size_t i = 0; i < rowBytes; i += channels) {
                row[i] = src[i + 2];
                row[i + 1] = src[i + 1];
                row[i + 2] = src[i];
                if (channels == 4) row[i + 3] = src[i + 3];
            }
            ok = writeAll(file, row.data(), rowBytes);
        } else {
            // Grey and grey-with-alpha rows need no reordering and go straight from the caller's
            // buffer.
            ok = writeAll(file, src, rowBytes);
        }
    }
    // A full disk often shows only when the buffered bytes are flushed at close.
    if (std::fclose(file) != 0) ok = false;
    // Removal also runs when only the close failed.
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace

bool velk::writeTga(const std::string& path, int width, int height, int channels,
                    const unsigned char* pixels) {
    if (!validImage(width, height, channels, pixels)) return false;
    // "wb" truncates an existing file; writeNewTga is the variant that refuses one.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    return writeAndClose(file, path, width, height, channels, pixels);
}

velk::NewFileResult velk::writeNewTga(const std::string& path, int width, int height, int channels,
                                      const unsigned char* pixels) {
    if (!validImage(width, height, channels, pixels)) return NewFileResult::Failed;
    // "x": created exclusively (O_EXCL), so an existing file is never opened.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    // errno is read right after the failed fopen; EEXIST is what the exclusive mode reports for an
    // existing file.
    if (file == nullptr) return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
    return writeAndClose(file, path, width, height, channels, pixels) ? NewFileResult::Written
                                                                      : NewFileResult::Failed;
}
