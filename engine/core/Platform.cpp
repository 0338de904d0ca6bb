/*
 * Creates one folder, discarding any error code, and reports whether a directory exists
 * afterwards.
 */
#include "engine/core/Platform.h"

#include <filesystem>
#include <system_error>

bool velk::platform::makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}
