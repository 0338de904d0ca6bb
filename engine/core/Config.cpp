#include "engine/core/Config.h"

#include "engine/core/FileUtils.h"
#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <GLFW/glfw3.h>
#include <json/json.h>

#include <cmath>
#include <sstream>

Config velk::config;

void Config::load(const std::string& path) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) velk::fatal("Config::load: no primary monitor to take the default resolution from");
    const int dx = static_cast<int>(0.9 * mode->width);
    const int dy = static_cast<int>(0.9 * mode->height);

    if (!FileUtils::fileExists(path)) {
        velk::config.fullscreen = false;
        velk::config.resolutionX = dx;
        velk::config.resolutionY = dy;
        velk::config.fps = 60.0;
        save(path);
    }
    FileUtils::createFileIfMissing(path);

    Json::Value document;
    std::string message;
    if (!velk::readJsonFile(path, document, message)) {
        Log::error(message);
        return;
    }
    const velk::JsonEntry root(document, path);
    const velk::JsonEntry resolution = root.member("resolution");
    resolution.requireObject();

    velk::config.fullscreen = root.boolean("fullscreen", false);
    velk::config.resolutionY = resolution.integer("y", dy);
    velk::config.resolutionX = resolution.integer("x", dx);
    // A present null is no rate: it reads as 0 and is refused below.
    const double fps = root.number("fps", 60.0);
    // The main loop steps 1/fps apart and polls the window once a step: a step longer
    // than a second leaves the window unable to close for that long (a tiny rate's step
    // overflows, and no second frame ever runs).
    if (!(fps >= 1.0) || !std::isfinite(fps)) {
        root.fail("fps", "must be a finite number of at least 1");
    }
    velk::config.fps = fps;
}

void Config::save(const std::string& path) {
    Json::Value root(Json::objectValue);
    root["fullscreen"] = velk::config.fullscreen;
    root["resolution"]["x"] = static_cast<Json::UInt>(velk::config.resolutionX);
    root["resolution"]["y"] = static_cast<Json::UInt>(velk::config.resolutionY);
    root["fps"] = velk::config.fps;
    std::ostringstream out;
    out << root;
    FileUtils::writeFileAtomically(path, out.str());
}
