/*
 * Holds a pointer into a parsed jsoncpp tree with the file path, a dotted place and an optional
 * label, and reads typed members by the engine's shared rules. Each reader goes through find,
 * which first insists on an object or null. It then goes through textOf or convert, which turn
 * every refusal into fail, and so into velk::fatal with the text from placeOf. member and list
 * build new entries whose place extends this one's, so messages about nested values name their
 * whole path; labels are not carried into them.
 */
#include "engine/core/JsonEntry.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <cfloat>
#include <cmath>

namespace velk {

namespace {
// Every absent member refers to this value, which lives as long as the program, so an entry made
// for a missing key never points at a temporary.
const Json::Value nullJson;

std::string quoted(const std::string& key) { return "\"" + key + "\""; }
}  // namespace

JsonEntry::JsonEntry(const Json::Value& value, std::string file, std::string where)
    : json(&value), filePath(std::move(file)), where(std::move(where)) {}

JsonEntry JsonEntry::labelled(const std::string& text) const {
    JsonEntry entry(*this);
    entry.label = text;
    return entry;
}

// With file a.json, where "assets"[2], key id and label (id "LOGO") the result is a.json:
// "assets"[2]."id" (id "LOGO"). At the root the key gets no leading dot, and with no key the place
// reads the root.
std::string JsonEntry::placeOf(const char* key) const {
    std::string place = where;
    if (key != nullptr) place += (place.empty() ? "" : ".") + quoted(key);
    if (place.empty()) place = "the root";
    if (!label.empty()) place += " " + label;
    return filePath + ": " + place;
}

std::string JsonEntry::origin() const { return placeOf(nullptr); }

void JsonEntry::fail(const char* key, const std::string& why) const { velk::fatal(placeOf(key) + " " + why); }

void JsonEntry::requireObject() const {
    if (!json->isObject() && !json->isNull()) {
        fail(nullptr, std::string("is ") + jsonKindName(*json) + ", not an object");
    }
}

const Json::Value* JsonEntry::find(const std::string& key) const {
    requireObject();
    // Null stands for an object without keys, so every lookup in it reports the key as absent; the
    // begin and end pointers below let a key hold NUL characters.
    if (json->isNull()) return nullptr;
    return json->find(key.data(), key.data() + key.size());
}

bool JsonEntry::has(const char* key) const { return find(key) != nullptr; }

std::string JsonEntry::textOf(const Json::Value& value, const char* key) const {
    std::string result;
    if (!jsonToText(value, result)) fail(key, std::string("is ") + jsonKindName(value) + ", which has no text");
    return result;
}

std::string JsonEntry::text(const char* key, const std::string& fallback) const {
    const Json::Value* value = find(key);
    return value != nullptr ? textOf(*value, key) : fallback;
}

std::string JsonEntry::asText() const { return textOf(*json, nullptr); }

std::string JsonEntry::path(const char* key, const std::string& fallback) const {
    std::string result = text(key, fallback);
    if (result.find('\0') != std::string::npos) fail(key, "holds a NUL character, which no file name may hold");
    return result;
}

template <typename T, typename Convert>
T JsonEntry::convert(const char* key, T fallback, const char* expected, Convert conversion) const {
    const Json::Value* value = find(key);
    if (value == nullptr) return fallback;
    try {
        return conversion(*value);
    } catch (const Json::Exception&) {
        // Only a number out of the target's range is numeric here.
        if (value->isNumeric()) fail(key, "is " + numberToText(value->asDouble()) + ", which does not fit " + expected);
        // fail never returns, so nothing follows the catch. A number too large for an int, such as
        // 3e9 read by integer, stops with: is 3000000000, which does not fit a 32-bit integer.
        fail(key, std::string("is ") + jsonKindName(*value) + ", not " + expected);
    }
}

int JsonEntry::integer(const char* key, int fallback) const {
    return convert(key, fallback, "a 32-bit integer", [](const Json::Value& v) { return v.asInt(); });
}

bool JsonEntry::boolean(const char* key, bool fallback) const {
    return convert(key, fallback, "a boolean or a number", [](const Json::Value& v) { return v.asBool(); });
}

double JsonEntry::number(const char* key, double fallback) const {
    return convert(key, fallback, "a number", [](const Json::Value& v) { return v.asDouble(); });
}

float JsonEntry::floatNumber(const char* key, float fallback) const {
    // The presence test comes first so an absent key returns the fallback unchanged; number then
    // stops for anything that is not numeric.
    if (!has(key)) return fallback;
    const double value = number(key, 0.0);
    // Only magnitudes above FLT_MAX stop here: 1e39 stops, 3.5 passes.
    if (std::fabs(value) > FLT_MAX) fail(key, "is " + numberToText(value) + ", which does not fit a float");
    return static_cast<float>(value);
}

JsonEntry JsonEntry::member(const std::string& key) const {
    const Json::Value* value = find(key);
    // An absent key gives an entry on the shared null value, which reads as an empty object, so
    // chained member calls on missing parts fall back to their defaults instead of stopping.
    return JsonEntry(value != nullptr ? *value : nullJson, filePath,
                     (where.empty() ? "" : where + ".") + quoted(key));
}

std::vector<std::string> JsonEntry::memberNames() const {
    requireObject();
    return json->getMemberNames();  // an object or null here: the library does not throw
}

std::vector<JsonEntry> JsonEntry::list(const char* key) const {
    const JsonEntry listed = member(key);
    const Json::Value& value = listed.value();
    std::vector<JsonEntry> elements;
    if (value.isArray()) {
        elements.reserve(value.size());
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            // Each element's place is the list's place plus its index, such as "assets"[2];
            // elements carry no label.
            elements.emplace_back(value[i], filePath, listed.where + "[" + std::to_string(i) + "]");
        }
    } else if (value.isObject() && !value.empty()) {
        // The failure is reported at the list's place, not this entry's; an empty object passes as
        // an empty list.
        listed.fail(nullptr, "is an object, not a list");
    }
    return elements;
}

}  // namespace velk
