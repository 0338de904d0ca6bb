// JsonEntry.h: one value of a parsed JSON file together with the file's path and the
// value's place in it, read by the rules the engine's files share. Depends on
// JsonReader.h, Log.h (the fatal stop) and jsoncpp.
//
// Reading rules (those of jsoncpp's own conversions): a key takes its fallback only when
// it is absent; a present null reads as empty text, 0 or false. Numbers and booleans
// convert among themselves (a real truncates toward zero where an integer is read).
// Every value the rules refuse (text where a number is read, an array or object where
// text is read, a number outside the 32-bit range where an integer is read, anything but
// an object or null where an object is expected, a non-empty object where a list is
// expected) ends the program through velk::fatal with a text naming the file, the place
// and the key. No jsoncpp exception leaves this class.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace velk {

class JsonEntry {
public:
    // where: the place of value in its file, such as "\"assets\"[2]"; empty for the root.
    // The value must outlive the entry and every entry taken from it.
    JsonEntry(const Json::Value& value, std::string file, std::string where = "");

    const Json::Value& value() const { return *json; }
    const std::string& file() const { return filePath; }

    // The same entry, named in messages with a label after its place, such as (id "LOGO").
    JsonEntry labelled(const std::string& label) const;

    // Stops unless the entry is an object or null (null reads as an object without keys).
    void requireObject() const;
    bool has(const char* key) const;

    std::string text(const char* key, const std::string& fallback) const;
    // The entry's own value as text (an element of a list, a member of an object).
    std::string asText() const;
    // Text that names a file: a NUL character inside it would cut the path short, so it stops.
    std::string path(const char* key, const std::string& fallback) const;
    int integer(const char* key, int fallback) const;
    bool boolean(const char* key, bool fallback) const;
    double number(const char* key, double fallback) const;
    // A number that must fit a float.
    float floatNumber(const char* key, float fallback) const;

    // The member as an entry of its own (null when absent). The key may be any member name,
    // NUL characters included.
    JsonEntry member(const std::string& key) const;
    // The member names of an object, in the library's order (each name once: the parser keeps
    // a repeated name's last value). Null gives none; anything else stops.
    std::vector<std::string> memberNames() const;
    // The elements of a list, in order. Absent, null, text, a number, a boolean or an empty
    // object give none; a non-empty object stops.
    std::vector<JsonEntry> list(const char* key) const;

    // "<file>: <place> <label>": where the entry stands, for messages about what it defines.
    std::string origin() const;
    // Ends the program: "<file>: <place>.<key> <label> <why>"; key may be null for the entry itself.
    [[noreturn]] void fail(const char* key, const std::string& why) const;

private:
    const Json::Value* json;  // owned by the parsed document, which outlives the entry
    std::string filePath;
    std::string where;
    std::string label;

    // The member's value, or null when the key is absent (after requireObject).
    const Json::Value* find(const std::string& key) const;
    // "<file>: <place>.<key> <label>"; key may be null.
    std::string placeOf(const char* key) const;
    // The text of value (the member key, or the entry itself when key is null); stops for an array or object.
    std::string textOf(const Json::Value& value, const char* key) const;
    // The member through one of the library's conversions; what it refuses stops.
    template <typename T, typename Convert>
    T convert(const char* key, T fallback, const char* expected, Convert conversion) const;
};

}  // namespace velk
