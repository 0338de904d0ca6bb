// JsonReader.h: the engine's one reader of its JSON files (the configuration, the content
// file, texture-sampler definitions) and the text form of JSON values.
// Depends on FileUtils.h and jsoncpp.
//
// The reader takes what jsoncpp's classic Json::Reader takes (comments of both forms, any
// value as the root, no trailing commas, no byte-order mark) but refuses anything except
// white space and comments after the document, so a mistyped file is not half read in
// silence. Nesting too deep for the parser is a parse failure like any other.
#pragma once

#include <json/json.h>

#include <string>

namespace velk {

// Parses text into root. On failure returns false and sets errors to the reader's
// formatted messages ("* Line 1, Column 4\n  ..."), without a final line break.
bool parseJson(const std::string& text, Json::Value& root, std::string& errors);

// Reads and parses a whole file. On failure returns false and sets message to
// "JSON parse failed: \"<path>\": <the reader's messages>", or to
// "JSON parse failed: \"<path>\" could not be opened for reading." when there was no
// file to read.
bool readJsonFile(const std::string& path, Json::Value& root, std::string& message);

// A number as the "%.17g" rule writes it, with a point whatever the locale:
// 1 and 1.0 give "1", 0.5 gives "0.5", 0.1 gives "0.10000000000000001", 1e20 "1e+20".
std::string numberToText(double value);

// The text of a JSON value: a string unchanged, an integer in decimal, a real by
// numberToText, "true" or "false", null as empty text. Arrays and objects have no text:
// the result is false and text is left alone.
bool jsonToText(const Json::Value& value, std::string& text);

// "an array", "an object", "text", "a number", "a boolean" or "null": for messages.
const char* jsonKindName(const Json::Value& value);

}  // namespace velk
