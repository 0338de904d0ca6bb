#include "engine/core/FileUtils.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string FileUtils::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    std::ostringstream buffer;
    if (in.is_open()) {
        Log::info("File \"" + path + "\" opened for reading.");
        buffer << in.rdbuf();
        Log::info("File \"" + path + "\" read.");
    } else {
        buffer << "\tERROR: file \"" << path << "\" could not be opened for reading.\n";
    }
    return buffer.str();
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
    std::ifstream in(path);
    return in.is_open();
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
