/*
 * Parses JSON text with a jsoncpp reader built fresh for each call, and turns JSON values into
 * text for messages. readJsonFile reads the file and hands the text to parseJson. parseJson parses
 * into a local value and swaps it into root only on success, so a failed parse leaves root as it
 * was. numberToText, jsonToText and jsonKindName supply the text forms that JsonEntry puts in its
 * messages.
 */
#include "engine/core/JsonReader.h"

#include "engine/core/FileUtils.h"

#include <charconv>
#include <memory>

namespace {

// The classic reader's settings plus failIfExtra. A fresh reader for every parse: one
// that threw half-way keeps no state into the next.
std::unique_ptr<Json::CharReader> makeReader() {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["strictRoot"] = false;
    builder["allowTrailingCommas"] = false;
    builder["allowSingleQuotes"] = false;
    builder["allowSpecialFloats"] = false;
    builder["allowNumericKeys"] = false;
    builder["allowDroppedNullPlaceholders"] = false;
    builder["rejectDupKeys"] = false;
    builder["skipBom"] = false;
    builder["collectComments"] = false;
    // Anything after the document other than white space and comments fails the parse.
    builder["failIfExtra"] = true;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

std::string withoutTrailingSpace(std::string text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    // Text made only of white space finds no position and is cleared to empty.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

bool velk::parseJson(const std::string& text, Json::Value& root, std::string& errors) {
    const std::unique_ptr<Json::CharReader> reader = makeReader();
    Json::Value parsed;
    std::string messages;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &parsed, &messages);
    } catch (const Json::Exception& e) {
        // The parser throws when nesting passes its stack limit.
        messages = e.what();
        ok = false;
    }
    if (!ok) {
        // Trailing spaces and line breaks are dropped so the messages can sit at the end of a
        // longer text.
        errors = withoutTrailingSpace(messages);
        return false;
    }
    // swap moves the tree without copying; root's old contents go into the local value and are
    // destroyed on return.
    root.swap(parsed);
    return true;
}

bool velk::readJsonFile(const std::string& path, Json::Value& root, std::string& message) {
    std::string text;
    if (!FileUtils::tryReadFile(path, text)) {
        message = "JSON parse failed: \"" + path + "\" could not be opened for reading.";
        return false;
    }
    std::string errors;
    if (!parseJson(text, root, errors)) {
        message = "JSON parse failed: \"" + path + "\": " + errors;
        return false;
    }
    return true;
}

std::string velk::numberToText(double value) {
    char buffer[64];
    // Precision 17 in general format keeps every double distinct and ignores the locale;
    // result.ptr marks the end of the characters, since to_chars writes no terminator.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

bool velk::jsonToText(const Json::Value& value, std::string& text) {
    switch (value.type()) {
        case Json::nullValue: text.clear(); return true;
        // The largest integer types hold every integer the parser stores, so large values print
        // exactly rather than through a double.
        case Json::intValue: text = std::to_string(value.asLargestInt()); return true;
        case Json::uintValue: text = std::to_string(value.asLargestUInt()); return true;
        case Json::realValue: text = numberToText(value.asDouble()); return true;
        case Json::stringValue: text = value.asString(); return true;
        case Json::booleanValue: text = value.asBool() ? "true" : "false"; return true;
        case Json::arrayValue:
        case Json::objectValue: return false;
    }
    // Reached only for a type value outside the enumeration.
    return false;
}

const char* velk::jsonKindName(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return "null";
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue: return "a number";
        case Json::stringValue: return "text";
        case Json::booleanValue: return "a boolean";
        case Json::arrayValue: return "an array";
        case Json::objectValue: return "an object";
    }
    return "an unknown value";
}
