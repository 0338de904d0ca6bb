// FileUtils.h: whole-file reading, file creation and existence tests.
// Depends on Log.h (a file that cannot be created is reported as an error).
#pragma once

#include <string>

namespace FileUtils {

// The whole content of the file; when it cannot be opened (or is a folder), the text
// "\tERROR: file \"<path>\" could not be opened for reading.\n" instead.
std::string readFile(const std::string& path);

// The whole content of the file into text; false, with text untouched, when it cannot
// be opened for reading or is a folder.
bool tryReadFile(const std::string& path, std::string& text);

// True when the file exists or was created empty; otherwise reports
// "File \"<path>\" could not be created." through Log::error and returns false.
bool createFileIfMissing(const std::string& path);

// True when the file can be opened for reading.
bool fileExists(const std::string& path);

// Writes text to path through a temporary file in the same folder, so a failed
// write never leaves a half-written file behind. Returns false on any failure.
bool writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace FileUtils
