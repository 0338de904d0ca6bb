// Platform.h: the few operating-system services the engine needs beyond the libraries.
// Depends on the C++ standard library only.
#pragma once

#include <string>

namespace velk::platform {

// Creates one folder (its parent must exist). An existing folder is fine; returns whether
// the folder exists afterwards. Failures are not reported.
bool makeFolder(const std::string& path);

}  // namespace velk::platform
