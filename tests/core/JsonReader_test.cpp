// The engine's JSON reader, the text form of JSON values and the shared reading rules.
#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::TempDir;

// Parses text the test expects to be valid, recording a failure with the parser's errors
// otherwise.
Json::Value parsed(const std::string& text) {
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(velk::parseJson(text, root, errors)) << text << ": " << errors;
    return root;
}

TEST(JsonReader, TakesWhatTheClassicReaderTakesAndNothingAfterTheDocument) {
    // 5000 nested arrays pass the parser's stack limit; the parser throws, and parseJson turns
    // that into a false return.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const struct {
        std::string text;
        bool ok;
        const char* error;  // part of the messages when refused
    } table[] = {
        {"{\"a\": 1}", true, ""},
        {"// a line comment\n/* a block\n comment */ {\"a\": [1, 2]} // after\n", true, ""},
        {"\"just text\"", true, ""},  // any value may be the root
        {"null", true, ""},
        {"{} {\"a\": 1}", false, "Extra non-whitespace after JSON value"},
        {"{\"a\": 1} x", false, "Extra non-whitespace after JSON value"},
        {"[1, 2,]", false, "Line 1, Column 7"},  // no trailing commas, as the classic reader
        {"", false, "Line 1, Column 1"},
        {"{\"a\": ", false, "Line 1"},
        {deep, false, "stackLimit"},  // the parser throws; the reader reports a failure
    };
    for (const auto& row : table) {
        // Starting at 7 shows whether a refused parse touched the value.
        Json::Value root(7);
        std::string errors;
        const bool ok = velk::parseJson(row.text, root, errors);
        // Only the first 40 characters go into failure messages, which keeps the 10000-character
        // row readable.
        const std::string shown = row.text.substr(0, 40);
        EXPECT_EQ(ok, row.ok) << shown << ": " << errors;
        if (row.ok) continue;
        EXPECT_NE(errors.find(row.error), std::string::npos) << shown << ": " << errors;
        EXPECT_NE(errors.back(), '\n') << shown;
        EXPECT_EQ(root, Json::Value(7)) << "a failed parse leaves the value alone";
    }
}

TEST(JsonReader, FileMessagesNameTheFile) {
    TempDir dir;
    Json::Value root;
    std::string message;
    const std::string missing = dir.file("missing.json");
    EXPECT_FALSE(velk::readJsonFile(missing, root, message));
    EXPECT_EQ(message, "JSON parse failed: \"" + missing + "\" could not be opened for reading.");
    // A folder opens here but reads as nothing: it is no file to read either, not a syntax error.
    EXPECT_FALSE(velk::readJsonFile(dir.path(), root, message));
    EXPECT_EQ(message, "JSON parse failed: \"" + dir.path() + "\" could not be opened for reading.");

    const std::string broken = dir.file("broken.json");
    velk::test::writeWholeFile(broken, "{\"a\": 1,}");
    EXPECT_FALSE(velk::readJsonFile(broken, root, message));
    // Column 9 is the closing brace that follows the trailing comma.
    EXPECT_EQ(message.rfind("JSON parse failed: \"" + broken + "\": * Line 1, Column 9", 0), 0u) << message;

    velk::test::writeWholeFile(broken, "{\"a\": 1}");
    // The same path, now holding valid text, reads and fills the root.
    EXPECT_TRUE(velk::readJsonFile(broken, root, message));
    EXPECT_EQ(root["a"].asInt(), 1);
}

TEST(JsonReader, ValuesAsText) {
    // Integers up to 64 bits keep every digit, 12345678901234567890 as unsigned and
    // -9223372036854775808 as the smallest signed value, while 123456789012345678901 is past 2^64
    // and becomes a double. Reals use up to 17 significant digits, so 0.1 shows its nearest binary
    // value.
    const struct {
        const char* json;
        const char* text;
    } table[] = {
        {"1", "1"},
        {"1.0", "1"},
        {"0.5", "0.5"},
        {"0.1", "0.10000000000000001"},
        {"-0.0", "-0"},
        {"1e20", "1e+20"},
        {"12345678901234567890", "12345678901234567890"},  // an integer stays exact
        {"-9223372036854775808", "-9223372036854775808"},
        {"123456789012345678901", "1.2345678901234568e+20"},  // past 64 bits it is a real
        {"\"x y\"", "x y"},
        {"true", "true"},
        {"false", "false"},
        {"null", ""},
    };
    for (const auto& row : table) {
        std::string text = "unchanged";
        EXPECT_TRUE(velk::jsonToText(parsed(row.json), text)) << row.json;
        EXPECT_EQ(text, row.text) << row.json;
    }
    // Arrays and objects have no text: the call returns false and leaves the string as it was.
    for (const char* json : {"[]", "{}", "[1]"}) {
        std::string text = "unchanged";
        EXPECT_FALSE(velk::jsonToText(parsed(json), text)) << json;
        EXPECT_EQ(text, "unchanged");
    }
    EXPECT_EQ(velk::numberToText(1.0), "1");
    // -2.5e-7 has no exact double, so its 17 digits show the nearest one.
    EXPECT_EQ(velk::numberToText(-2.5e-7), "-2.4999999999999999e-07");
}

TEST(JsonEntry, AbsentKeysTakeTheFallbackAndPresentNullsConvert) {
    const Json::Value root = parsed(
        "{\"t\": null, \"i\": null, \"b\": null, \"n\": null, \"real\": 12.9, \"neg\": -12.9,"
        " \"yes\": true, \"half\": 0.5, \"int\": 7}");
    const velk::JsonEntry json(root, "f.json");
    // An absent key takes the fallback, while a present null converts to the type's empty value:
    // empty text, integer 0, false or 0.0.
    EXPECT_EQ(json.text("absent", "FALLBACK"), "FALLBACK");
    EXPECT_EQ(json.text("t", "FALLBACK"), "");
    EXPECT_EQ(json.integer("absent", 24), 24);
    EXPECT_EQ(json.integer("i", 24), 0);
    // Reals truncate toward zero, 12.9 to 12 and -12.9 to -12, and true reads as 1.
    EXPECT_EQ(json.integer("real", 0), 12);
    EXPECT_EQ(json.integer("neg", 0), -12);
    EXPECT_EQ(json.integer("yes", 0), 1);
    EXPECT_TRUE(json.boolean("absent", true));
    EXPECT_FALSE(json.boolean("b", true));
    // A nonzero number reads as true, so 0.5 does.
    EXPECT_TRUE(json.boolean("half", false));
    EXPECT_EQ(json.number("n", 60.0), 0.0);
    EXPECT_EQ(json.floatNumber("int", 0.0f), 7.0f);
    EXPECT_EQ(json.text("int", ""), "7");
    EXPECT_EQ(json.text("real", ""), "12.9");

    const Json::Value null;
    const velk::JsonEntry nothing(null, "f.json");  // a null object has no keys
    EXPECT_EQ(nothing.text("t", "FALLBACK"), "FALLBACK");
    EXPECT_TRUE(nothing.list("l").empty());
}

TEST(JsonEntry, ListsGiveArrayElementsOnly) {
    const Json::Value root = parsed(
        "{\"array\": [1, {\"k\": \"v\"}], \"null\": null, \"text\": \"x\", \"number\": 3, \"bool\": true,"
        " \"empty\": {}}");
    const velk::JsonEntry json(root, "f.json");
    // Only an array gives elements; each element is itself a JsonEntry, which is how
    // elements[1].text reads the key k.
    const auto elements = json.list("array");
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].text("k", ""), "v");
    // An absent key, null, scalars and an empty object all read as an empty list, while a
    // non-empty object is refused in the test of refused values below.
    for (const char* key : {"absent", "null", "text", "number", "bool", "empty"}) {
        EXPECT_TRUE(json.list(key).empty()) << key;
    }
}

TEST(JsonEntry, MemberNamesAndElementsAsText) {
    const Json::Value root = parsed("{\"vars\": {\"b\": 1.0, \"a\": \"x\", \"a\\u0000b\": true, \"n\": null},"
                                    " \"none\": null, \"lines\": [\"one\", 2, 0.5, null]}");
    const velk::JsonEntry json(root, "f.json");
    const velk::JsonEntry vars = json.member("vars");
    std::vector<std::string> texts;
    // Names come sorted by byte, so the name with a NUL between a and b falls between a and b;
    // values show through asText, with null as empty text and 1.0 as 1.
    for (const std::string& name : vars.memberNames()) texts.push_back(name + "=" + vars.member(name).asText());
    // The length 8 keeps the NUL inside the expected name.
    EXPECT_EQ(texts, (std::vector<std::string>{"a=x", std::string("a\0b=true", 8), "b=1", "n="}));
    EXPECT_TRUE(json.member("none").memberNames().empty());
    EXPECT_TRUE(json.member("absent").memberNames().empty());
    texts.clear();
    for (const velk::JsonEntry& line : json.list("lines")) texts.push_back(line.asText());
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "2", "0.5", ""}));
    // Origins give the file and the key path, with array positions in brackets.
    EXPECT_EQ(json.list("lines")[1].origin(), "f.json: \"lines\"[1]");
    EXPECT_EQ(json.origin(), "f.json: the root");
}

TEST(JsonEntry, RefusedValuesStopNamingFilePlaceAndKey) {
    const Json::Value root = parsed(
        "{\"list\": {\"a\": 1}, \"arr\": [1, [2], {\"deep\": [\"x\"]}], \"obj\": {\"k\": 1},"
        " \"big\": 3000000000, \"str\": \"12\", \"huge\": 1e300, \"nul\": \"a\\u0000b\"}");
    const velk::JsonEntry json(root, "dir/f.json");
    const auto arr = json.list("arr");
    // 3000000000 passes the 32-bit maximum of 2147483647, and 1e300 passes the float maximum of
    // about 3.4e38 and shows with 17 digits. labelled puts its text after the key path, before the
    // failure's wording, and an entry built straight from a value names its root after its own
    // file.
    const struct {
        std::function<void()> read;
        const char* text;
    } table[] = {
        {[&] { json.list("list"); }, "dir/f.json: \"list\" is an object, not a list"},
        {[&] { arr[0].text("k", ""); }, "dir/f.json: \"arr\"[0] is a number, not an object"},
        {[&] { arr[2].text("deep", ""); }, "dir/f.json: \"arr\"[2].\"deep\" is an array, which has no text"},
        {[&] { json.text("obj", ""); }, "dir/f.json: \"obj\" is an object, which has no text"},
        {[&] { json.integer("big", 0); }, "dir/f.json: \"big\" is 3000000000, which does not fit a 32-bit integer"},
        {[&] { json.integer("str", 0); }, "dir/f.json: \"str\" is text, not a 32-bit integer"},
        {[&] { json.boolean("str", false); }, "dir/f.json: \"str\" is text, not a boolean or a number"},
        {[&] { json.number("arr", 0); }, "dir/f.json: \"arr\" is an array, not a number"},
        {[&] { json.floatNumber("huge", 0); }, "dir/f.json: \"huge\" is 1.0000000000000001e+300, which does not fit a float"},
        {[&] { json.path("nul", ""); }, "dir/f.json: \"nul\" holds a NUL character, which no file name may hold"},
        {[&] { json.member("obj").labelled("(id \"X\")").fail("k", "is wrong"); },
         "dir/f.json: \"obj\".\"k\" (id \"X\") is wrong"},
        {[&] { velk::JsonEntry(arr[1].value(), "g.json").integer("k", 0); }, "g.json: the root is an array, not an object"},
        {[&] { json.member("arr").memberNames(); }, "dir/f.json: \"arr\" is an array, not an object"},
        {[&] { json.member("str").memberNames(); }, "dir/f.json: \"str\" is text, not an object"},
        {[&] { arr[1].asText(); }, "dir/f.json: \"arr\"[1] is an array, which has no text"},
        {[&] { json.member("obj").asText(); }, "dir/f.json: \"obj\" is an object, which has no text"},
    };
    FatalCatcher catcher;
    // Each read must stop: reaching the line after it records a failure, and the caught message
    // must match the row's text exactly.
    for (const auto& row : table) {
        try {
            row.read();
            ADD_FAILURE() << "no stop for " << row.text;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), row.text);
        }
    }
}

}  // namespace
