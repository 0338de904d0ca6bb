/*
 * Reads whole files, creates empty ones, tests whether files exist and writes files through a
 * temporary copy, logging through Log.
 */
#include "engine/core/FileUtils.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string FileUtils::readFile(const std::string& path) {
    std::string text;
    // Callers always get a string back; the error text stands in for the content.
    if (!tryReadFile(path, text)) text = "\tERROR: file \"" + path + "\" could not be opened for reading.\n";
    return text;
}

bool FileUtils::tryReadFile(const std::string& path, std::string& text) {
    // A folder opens for reading here, but every read fails: it would pass for an empty file.
    std::error_code error;
    // The error_code form cannot throw; a missing path gives false here, and the open below then
    // fails.
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) return false;
    Log::info("File \"" + path + "\" opened for reading.");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    Log::info("File \"" + path + "\" read.");
    return true;
}

bool FileUtils::createFileIfMissing(const std::string& path) {
    if (fileExists(path)) return true;
    std::ofstream out(path, std::ios::out | std::ios::binary);
    if (!out.is_open()) {
        Log::error("File \"" + path + "\" could not be created.");
        return false;
    }
    return true;
}

bool FileUtils::fileExists(const std::string& path) {
    // An existing file that cannot be opened for reading counts as missing.
    std::ifstream in(path);
    return in.is_open();
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close is checked as well, because buffered data may fail to reach the file only at
    // close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The temporary file is removed on every failure, leaving the target as it was.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
