// Config.h: the engine configuration read from "data/config.json".
// Depends on FileUtils.h, JsonReader.h, JsonEntry.h, Log.h, jsoncpp and GLFW (the defaults
// come from the primary monitor's video mode, so GLFW must be initialised before load).
#pragma once

#include <string>

// Window and timing settings of the engine; the one instance is velk::config.
class Config {
public:
    bool fullscreen = false;
    int resolutionX = 0;
    int resolutionY = 0;
    double fps = 0.0;

    // Fills velk::config from the file, first writing it with defaults when missing.
    // A file that does not parse or cannot be read is a reported error naming the file;
    // a value of the wrong type, a size that does not fit an int, an fps that is not a
    // finite number of at least 1 and a missing primary monitor end the program.
    static void load(const std::string& path);
    // Writes velk::config to the file, replacing its content.
    static void save(const std::string& path);
};

namespace velk {
extern Config config;
}
