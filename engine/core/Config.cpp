#include "engine/core/Config.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <GLFW/glfw3.h>
#include <json/json.h>

#include <cmath>
#include <sstream>

Config velk::config;

namespace {

[[noreturn]] void badValue(const std::string& path, const std::string& key, const std::string& why) {
    velk::fatal(path + ": " + key + " " + why);
}

// Reads one member with the library's conversions; a conversion the library refuses
// (wrong type, out of range) is a fatal content error naming the key.
template <typename T, typename Convert>
T readMember(const std::string& path, const std::string& key, const Json::Value& object,
             const char* member, const Json::Value& fallback, Convert convert) {
    try {
        return convert(object.get(member, fallback));
    } catch (const Json::Exception& e) {
        badValue(path, key, std::string("has the wrong type or range (") + e.what() + ")");
    }
}

}  // namespace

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
    const std::string text = FileUtils::readFile(path);

    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(text, root)) {
        Log::error("JSON parse failed: " + reader.getFormattedErrorMessages());
        return;
    }
    if (!root.isObject() && !root.isNull()) badValue(path, "the root", "is not an object");
    const Json::Value noResolution(Json::objectValue);
    const Json::Value resolution = root.isNull() ? noResolution : root.get("resolution", noResolution);
    if (!resolution.isObject() && !resolution.isNull()) badValue(path, "\"resolution\"", "is not an object");

    velk::config.fullscreen = readMember<bool>(path, "\"fullscreen\"", root, "fullscreen", false,
                                               [](const Json::Value& v) { return v.asBool(); });
    auto asInt = [](const Json::Value& v) { return v.asInt(); };
    velk::config.resolutionY = readMember<int>(path, "\"resolution\".\"y\"", resolution, "y", dy, asInt);
    velk::config.resolutionX = readMember<int>(path, "\"resolution\".\"x\"", resolution, "x", dx, asInt);
    const double fps = readMember<double>(path, "\"fps\"", root, "fps", 60.0,
                                          [](const Json::Value& v) {
                                              if (v.isNull()) return 0.0;  // a present null is no rate
                                              return v.asDouble();
                                          });
    // The main loop steps 1/fps apart: anything else would never run a second frame.
    if (!(fps > 0.0) || !std::isfinite(fps)) badValue(path, "\"fps\"", "must be a positive finite number");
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
