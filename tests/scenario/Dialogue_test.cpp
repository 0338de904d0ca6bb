// Characters, conversations, dialogue, conditions and triggers, read from content files
// without a GL context (content-only scenarios): the bad-input table, the stored texts and
// defaults, condition values, conversation resets, trigger effects and their order, and the
// stops for names that do not exist.
#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scenario/Character.h"
#include "engine/scenario/ConditionEquality.h"
#include "engine/scenario/Conversation.h"
#include "engine/scenario/DialogueAsk.h"
#include "engine/scenario/Scenario.h"
#include "engine/scenario/TriggerAddVar.h"
#include "engine/scenario/TriggerSetConversation.h"
#include "engine/scenario/TriggerSetVar.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::TempDir;
using Variables = std::map<std::string, std::string>;

// The fixture is read from the source tree, not from the staged runtime files.
const std::string STORY = std::string(VELK_SOURCE_DIR) + "/tests/scenario/fixtures/story.json";

// Heap-allocated, so the scenario's address stays fixed. The conversations, entries, triggers and
// conditions each hold that address, as the checks against story.get() show.
std::unique_ptr<Scenario> contentOf(const std::string& file) {
    return std::make_unique<Scenario>(file, Scenario::Build::ContentOnly);
}

// EXPECT rather than ASSERT: a text that fails to parse is recorded as a failure, and the possibly
// empty root is still returned to the caller.
Json::Value parsed(const std::string& text) {
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(velk::parseJson(text, root, errors)) << text << ": " << errors;
    return root;
}

// A file-scope list, because the log listener is a plain function and cannot capture test state.
std::vector<std::string> infos;
// Only Info-level messages are kept; other levels are dropped.
void hear(velk::LogLevel level, const std::string& message) {
    if (level == velk::LogLevel::Info) infos.push_back(message);
}

// The fixture story, read with errors fatal as the program reads it, and the log's
// information texts heard.
class Story : public ::testing::Test {
protected:
    // throwOnError and the listener are set before reading, so a read error in the fixture throws.
    // The lines the read itself logs are then cleared, so each test sees only what its own calls
    // log.
    void SetUp() override {
        Log::throwOnError = true;
        velk::setLogListener(&hear);
        story = contentOf(STORY);
        infos.clear();  // the file reader's own lines
    }
    void TearDown() override {
        // The listener is removed so later tests do not keep appending to infos.
        velk::setLogListener(nullptr);
        Log::throwOnError = false;
    }

    // at() throws for an unknown id instead of inserting one, so a misspelled id fails the test
    // without changing the story.
    Conversation& conversation(const std::string& id) const { return *story->conversations.at(id); }
    Variables& variablesOf(const std::string& id) const { return story->characters.at(id)->variables; }
    // Returns one answer of an asking entry. It throws logic_error when the entry at that index is
    // a DialogueSay, and at() throws when the entry or answer index is out of range.
    const DialogueOption& option(const std::string& id, size_t entry, size_t index) const {
        const auto* ask = dynamic_cast<const DialogueAsk*>(conversation(id).dialogues.at(entry).get());
        if (ask == nullptr) throw std::logic_error(id + " entry " + std::to_string(entry) + " does not ask");
        return *ask->options.at(index);
    }

    std::unique_ptr<Scenario> story;
};

// Every variable is kept as text. 1 and 1.0 both become "1", 1.5 becomes "1.5", true becomes
// "true", null becomes "", and a trailing space is kept.
TEST_F(Story, CharactersKeepTheirVariablesAsTexts) {
    const Variables ana = {{"one", "1"},    {"real", "1"},    {"half", "1.5"},  {"yes", "true"},
                           {"none", ""},    {"word", "x"},    {"mood", "calm"}, {"count", "1"},
                           {"empty", ""},   {"Name", "Ana"},  {"spaced", "ana "}};
    EXPECT_EQ(variablesOf("ana"), ana);
    // These three characters have no variables. "NO_ID" is the id given to a character read
    // without one.
    for (const char* id : {"bo", "cy", "NO_ID"}) {
        EXPECT_TRUE(variablesOf(id).empty()) << id;
    }
    // The later object of an id wins the map.
    EXPECT_EQ(variablesOf("dup"), (Variables{{"v", "second"}}));
    // Five distinct ids remain, since the two objects with the id "dup" collapse into one.
    EXPECT_EQ(story->characters.size(), 5u);
}

TEST_F(Story, EntriesTakeTheirKindsAndDefaults) {
    const Conversation& intro = conversation("intro");
    EXPECT_EQ(intro.id, "intro");
    EXPECT_EQ(intro.scenario, story.get());
    // Reading alone leaves every conversation at entry 0 and every entry's position at -1.
    EXPECT_EQ(intro.currentDialogue, 0);
    ASSERT_EQ(intro.dialogues.size(), 6u);
    for (const auto& entry : intro.dialogues) {
        EXPECT_EQ(entry->position, -1);
        EXPECT_EQ(entry->scenario, story.get());
    }
    // The presence of "options", even null or [], makes an entry an asking entry with that many
    // answers. Without it the entry is a DialogueSay. An absent speaker reads as
    // "NO_SPEAKER_DEFINED", while a null speaker reads as "". Non-text lines such as 2, 0.5 and
    // true are stored as their text.
    const struct {
        const char* speaker;
        std::vector<std::string> lines;
        int options;  // -1: a DialogueSay
    } entries[] = {
        {"ana", {"Hello.", "2", "0.5", "true", ""}, -1},
        {"NO_SPEAKER_DEFINED", {"Well?"}, 2},
        {"bo", {}, 0},                   // "options": null
        {"", {}, 0},                     // "options": [], "speaker": null
        {"NO_SPEAKER_DEFINED", {}, -1},  // a null entry
        {"defaults", {}, -1},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Dialogue& entry = *intro.dialogues[i];
        EXPECT_EQ(entry.speaker, entries[i].speaker) << i;
        EXPECT_EQ(entry.text, entries[i].lines) << i;
        const auto* ask = dynamic_cast<const DialogueAsk*>(&entry);
        // Both directions are checked: a DialogueSay exactly when no answer count is given, and
        // otherwise an asking entry with exactly that many answers.
        EXPECT_EQ(dynamic_cast<const DialogueSay*>(&entry) != nullptr, entries[i].options < 0) << i;
        EXPECT_EQ(ask != nullptr ? static_cast<int>(ask->options.size()) : -1, entries[i].options) << i;
    }
    EXPECT_EQ(option("intro", 1, 0).text, "Yes");
    EXPECT_EQ(option("intro", 1, 0).triggers.size(), 1u);
    EXPECT_EQ(option("intro", 1, 1).text, "");
    EXPECT_TRUE(option("intro", 1, 1).triggers.empty());

    // Absent keys take their words; present nulls read as empty text.
    const Dialogue& defaults = *intro.dialogues[5];
    // Entry 5 of intro holds one trigger of each kind with its keys absent, a setVar whose keys
    // are all null, and two conditions. The absent keys read as the NO_ placeholder words and the
    // nulls read as empty text.
    ASSERT_EQ(defaults.triggers.size(), 4u);
    const auto* set = dynamic_cast<const TriggerSetVar*>(defaults.triggers[0].get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->target + "|" + set->variable + "|" + set->value, "NO_TARGET|NO_VARIABLE|NO_NEW_VALUE");
    const auto* add = dynamic_cast<const TriggerAddVar*>(defaults.triggers[1].get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->target + "|" + add->variable + "|" + add->num, "NO_TARGET|NO_VARIABLE|NO_NUM");
    const auto* change = dynamic_cast<const TriggerSetConversation*>(defaults.triggers[2].get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->conversation, "NO_NEW_CONVERSATION");
    EXPECT_EQ(change->scenario, story.get());
    const auto* nulls = dynamic_cast<const TriggerSetVar*>(defaults.triggers[3].get());
    ASSERT_NE(nulls, nullptr);
    EXPECT_EQ(nulls->target + "|" + nulls->variable + "|" + nulls->value, "||");
    ASSERT_EQ(defaults.conditions.size(), 2u);
    const auto* test = dynamic_cast<const ConditionEquality*>(defaults.conditions[0].get());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->target + "|" + test->variable + "|" + test->value, "NO_TARGET|NO_VARIABLE|NO_REQUIRED_VALUE");
    EXPECT_EQ(test->scenario, story.get());
    // The second condition's numeric value 1 is stored as the text "1", the same way variables are
    // stored.
    EXPECT_EQ(dynamic_cast<const ConditionEquality*>(defaults.conditions[1].get())->value, "1");

    // A conversation without an id is stored under "NO_ID".
    EXPECT_EQ(conversation("NO_ID").dialogues.at(0)->text, std::vector<std::string>{"no id"});
    // Reading starts no conversation; only a setConversation trigger sets the current one.
    EXPECT_EQ(story->currentConversation, nullptr);
    // Reading checked the conditions' shapes only: none of them was evaluated.
    EXPECT_TRUE(infos.empty());
}

// A condition holds only when the variable's stored text equals the required text exactly. A JSON
// 1.0 reads as "1" and so matches, but the text "1.0" does not. "True" differs from "true". An
// absent value reads as "NO_REQUIRED_VALUE", which never equals "".
TEST_F(Story, ConditionsCompareExactTexts) {
    const struct {
        const char* variable;  // of "ana"
        const char* required;  // the "value" JSON; null: absent
        bool holds;
    } table[] = {
        {"one", "\"1\"", true},       {"one", "1", true},           {"one", "\"1.0\"", false},
        {"real", "\"1\"", true},      {"real", "\"1.0\"", false},   {"real", "1.0", true},
        {"half", "\"1.5\"", true},    {"half", "1.50", true},       {"yes", "\"true\"", true},
        {"yes", "true", true},        {"yes", "\"True\"", false},   {"yes", "1", false},
        {"none", "\"\"", true},       {"none", "null", true},       {"none", nullptr, false},
        {"Name", "\"Ana\"", true},    {"Name", "\"ana\"", false},   {"spaced", "\"ana \"", true},
        {"spaced", "\"ana\"", false}, {"word", "\"x \"", false},
    };
    // Builds one equality condition per row against character "ana". The "value" key is left out
    // entirely when the row's value is null.
    for (const auto& row : table) {
        std::string json = std::string("{\"type\": \"equality\", \"target\": \"ana\", \"variable\": \"") + row.variable + "\"";
        if (row.required != nullptr) json += std::string(", \"value\": ") + row.required;
        json += "}";
        const Json::Value root = parsed(json);
        const std::unique_ptr<Condition> condition = Condition::create(velk::JsonEntry(root, "c.json"), story.get());
        // Each evaluation logs one Info line, so infos.at(2) below is the third row's result and
        // infos.at(3) the fourth's.
        EXPECT_EQ(condition->evaluate(), row.holds) << json;
    }
    EXPECT_EQ(infos.at(2), "Condition failed: ana->one(1) == 1.0");
    EXPECT_EQ(infos.at(3), "Condition passed: ana->real(1) == 1");
}

// reset() sets every entry's position back to -1. It then picks the first entry whose conditions
// all hold, checking each entry's conditions in order and giving up on that entry at its first
// failure.
TEST_F(Story, ResetChoosesTheFirstEligibleEntryAndStopsAtTheFirstFailingCondition) {
    Conversation& greet = conversation("greet");
    // Positions are set to 3 so the check after the reset can see them put back to -1.
    for (const auto& entry : greet.dialogues) entry->position = 3;

    // "calm": the first entry fails, the second fails on its first condition, so its
    // second (naming a character that does not exist) is never evaluated.
    greet.reset();
    // With mood "calm", the first two entries fail, so entry 2 is chosen.
    EXPECT_EQ(greet.currentDialogue, 2);
    for (const auto& entry : greet.dialogues) EXPECT_EQ(entry->position, -1);
    const std::vector<std::string> heard = {"Reset conversation: greet", "Condition failed: ana->mood(calm) == happy",
                                            "Condition failed: ana->mood(calm) == cross"};
    // The log shows the reset line and just two evaluations: the second entry's "nobody" condition
    // never ran.
    EXPECT_EQ(infos, heard);

    // With mood "happy", the first entry's condition holds, so the reset stops at entry 0.
    variablesOf("ana")["mood"] = "happy";
    greet.reset();
    EXPECT_EQ(greet.currentDialogue, 0);

    // The first entry has no conditions: the later entries' conditions, which name
    // "NO_TARGET", are not looked at.
    Conversation& intro = conversation("intro");
    // Nonzero starting values, so the checks can see the reset move the current entry and clear
    // the position.
    intro.currentDialogue = 4;
    intro.dialogues[1]->position = 0;
    intro.reset();
    EXPECT_EQ(intro.currentDialogue, 0);
    EXPECT_EQ(intro.dialogues[1]->position, -1);
}

// addVar appends its num as text rather than adding numbers. Option 2 holds two addVars of "1":
// "1" becomes "11", then "111", and firing again gives "11111". Option 3 turns "" into "1". A
// setVar without a value writes "NO_NEW_VALUE".
TEST_F(Story, AddVarJoinsTextsAndSetVarWritesItsDefault) {
    const DialogueOption& count = option("choices", 0, 2);
    count.fireTriggers();
    EXPECT_EQ(variablesOf("ana")["count"], "111");
    count.fireTriggers();
    EXPECT_EQ(variablesOf("ana")["count"], "11111");
    option("choices", 0, 3).fireTriggers();
    EXPECT_EQ(variablesOf("ana")["empty"], "1");
    option("intro", 1, 0).fireTriggers();
    EXPECT_EQ(variablesOf("ana")["word"], "NO_NEW_VALUE");
    // The first logged line is the first append, taken after it ran: "1" has become "11".
    EXPECT_EQ(infos.at(0), "Add 1 to var: ana->count = 11");
    EXPECT_EQ(infos.back(), "Set Var: word -> NO_NEW_VALUE");
}

// Triggers fire one at a time in list order. A setConversation resets its conversation at once, so
// the reset sees only the changes made by the triggers before it.
TEST_F(Story, TriggersFireInListOrderEachWithItsReset) {
    // A variable set before the set-conversation is seen by the reset it causes.
    option("choices", 0, 0).fireTriggers();
    EXPECT_EQ(story->currentConversation, &conversation("greet"));
    EXPECT_EQ(conversation("greet").currentDialogue, 0);
    const std::vector<std::string> heard = {"Set Var: mood -> happy", "New Conversation: greet",
                                            "Reset conversation: greet",
                                            "Condition passed: ana->mood(happy) == happy"};
    EXPECT_EQ(infos, heard);

    // Setting the current conversation again resets it again.
    conversation("greet").currentDialogue = 2;
    conversation("greet").dialogues[0]->position = 1;
    variablesOf("ana")["mood"] = "calm";
    option("choices", 0, 0).fireTriggers();
    EXPECT_EQ(conversation("greet").currentDialogue, 0);
    EXPECT_EQ(conversation("greet").dialogues[0]->position, -1);

    // The same two triggers the other way round: the reset sees the old mood.
    const std::unique_ptr<Scenario> other = contentOf(STORY);
    const auto* ask = dynamic_cast<const DialogueAsk*>(other->conversations.at("choices")->dialogues.at(0).get());
    // Option 1 switches first and sets the mood afterwards. The reset therefore sees "calm" and
    // picks entry 2, and the mood is "happy" only afterwards.
    ask->options.at(1)->fireTriggers();
    EXPECT_EQ(other->currentConversation, other->conversations.at("greet"));
    EXPECT_EQ(other->currentConversation->currentDialogue, 2);
    EXPECT_EQ(other->characters.at("ana")->variables.at("mood"), "happy");

    // An entry fires its own list the same way.
    const Json::Value json = parsed(R"({"triggers": [{"type": "setConversation", "conversation": "greet"},
        {"type": "addVar", "target": "ana", "variable": "mood", "num": "!"}]})");
    const std::unique_ptr<Dialogue> entry = Dialogue::create(velk::JsonEntry(json, "e.json"), other.get());
    entry->fireTriggers();
    EXPECT_EQ(other->currentConversation->currentDialogue, 0);
    EXPECT_EQ(other->characters.at("ana")->variables.at("mood"), "happy!");
}

TEST_F(Story, MissingNamesStopAndChangeNothing) {
    const std::string at = STORY + ": \"conversations\"[0].\"dialogue\"[5].\"triggers\"";
    // The parsed value lives in the test's scope, so it outlasts each helper call that builds an
    // entry from it.
    Json::Value json;  // each row's object, read at once
    const auto built = [&json](const std::string& text) {
        json = parsed(text);
        // The third argument is the place that messages name, giving the "t.json: \"row\": "
        // prefix.
        return velk::JsonEntry(json, "t.json", "\"row\"");
    };
    const auto fire = [this, built](const std::string& text) { Trigger::create(built(text), story.get())->trigger(); };
    const auto test = [this, built](const std::string& text) {
        Condition::create(built(text), story.get())->evaluate();
    };
    // Kept outside the helper so that, after a failed reset, the loop can check that the
    // conversation's current entry stayed at 0.
    std::unique_ptr<Conversation> resetOne;
    const auto reset = [this, built, &resetOne](const std::string& text) {
        resetOne = std::make_unique<Conversation>(built(text), story.get());
        resetOne->reset();
    };
    const struct {
        std::function<void()> act;
        std::string text;
    } table[] = {
        {[&] { test(R"({"type": "equality", "target": "nobody", "variable": "v"})"); },
         "t.json: \"row\": no character \"nobody\""},
        {[&] { test(R"({"type": "equality", "target": "ana", "variable": "hp"})"); },
         "t.json: \"row\": character \"ana\" has no variable \"hp\""},
        {[&] { test(R"({"type": "equality", "target": "bo", "variable": "v"})"); },
         "t.json: \"row\": character \"bo\" has no variable \"v\""},
        {[&] { fire(R"({"type": "setVar", "target": "ana", "variable": "hp", "value": "3"})"); },
         "t.json: \"row\": character \"ana\" has no variable \"hp\""},
        {[&] { fire(R"({"type": "addVar", "target": "Ana", "variable": "count", "num": "1"})"); },
         "t.json: \"row\": no character \"Ana\""},
        {[&] { fire(R"({"type": "addVar", "target": "ana", "variable": "count ", "num": "1"})"); },
         "t.json: \"row\": character \"ana\" has no variable \"count \""},
        {[&] { fire(R"({"type": "setConversation", "conversation": "nowhere"})"); },
         "t.json: \"row\": no conversation \"nowhere\""},
        // The fixture's defaults name what the file does not declare.
        {[&] { conversation("intro").dialogues[5]->triggers[0]->trigger(); }, at + "[0]: no character \"NO_TARGET\""},
        {[&] { conversation("intro").dialogues[5]->triggers[1]->trigger(); }, at + "[1]: no character \"NO_TARGET\""},
        {[&] { conversation("intro").dialogues[5]->triggers[2]->trigger(); },
         at + "[2]: no conversation \"NO_NEW_CONVERSATION\""},
        // A condition is looked at only when a reset reaches it.
        {[&] { conversation("greet").reset(); },
         STORY + ": \"conversations\"[1].\"dialogue\"[1].\"conditions\"[1]: no character \"nobody\""},
        {[&] {
             // Neither entry's condition holds against the fixture's values, so the reset runs out
             // of entries and stops.
             reset(R"({"id": "stuck", "dialogue": [{"conditions": [
                 {"type": "equality", "target": "ana", "variable": "word", "value": "y"}]}, {"conditions": [
                 {"type": "equality", "target": "ana", "variable": "mood", "value": "y"}]}]})");
         },
         "t.json: \"row\": conversation \"stuck\" has no entry whose conditions all hold"},
        {[&] { reset(R"({"id": "empty"})"); }, "t.json: \"row\": conversation \"empty\" has no entries"},
        {[&] { reset(R"({"id": "nulls", "dialogue": null})"); }, "t.json: \"row\": conversation \"nulls\" has no entries"},
    };
    FatalCatcher catcher;
    // These starting values are the ones a failed row must not move. A stray switch or a partial
    // reset would change one of them.
    story->currentConversation = &conversation("intro");
    conversation("greet").currentDialogue = 1;
    // With mood "cross", greet's first entry fails and its second reaches the condition that names
    // "nobody".
    variablesOf("ana")["mood"] = "cross";  // greet's second entry gets to its second condition
    // A snapshot of ana's variables. After each stop they must be unchanged, with no new names
    // inserted by a failed lookup.
    const Variables before = variablesOf("ana");
    for (const auto& row : table) {
        try {
            row.act();
            ADD_FAILURE() << "no stop: " << row.text;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.what(), row.text);
        }
        EXPECT_EQ(variablesOf("ana"), before) << row.text;
        EXPECT_TRUE(variablesOf("bo").empty()) << row.text;
        // Looking up an unknown character must not create it, whatever its spelling.
        EXPECT_EQ(story->characters.count("nobody") + story->characters.count("Ana"), 0u) << row.text;
        EXPECT_EQ(story->currentConversation, &conversation("intro")) << row.text;
        // A failed reset leaves the current entry where it was, never past the entries.
        EXPECT_EQ(conversation("greet").currentDialogue, 1) << row.text;
        // Only set once a row has built its own conversation. Its current entry must still be 0
        // after the failed reset.
        if (resetOne) {
            EXPECT_EQ(resetOne->currentDialogue, 0) << row.text;
        }
    }
}

TEST(DialogueContent, BadInputStopsNamingTheFileAndTheKey) {
    Log::throwOnError = true;
    TempDir dir;
    const std::string file = dir.file("scenario.json");
    const std::string c0 = "\"conversations\"[0]";
    const std::string d0 = c0 + ".\"dialogue\"[0]";
    // Wraps one dialogue body in the first entry of an anonymous conversation, so the places begin
    // with d0.
    const auto entry = [](const std::string& body) { return "{\"conversations\": [{\"dialogue\": [" + body + "]}]}"; };
    const struct {
        std::string text;
        std::string named;  // the fatal text after "<file>: "
    } table[] = {
        {"{\"characters\": {\"a\": 1}}", "\"characters\" is an object, not a list"},
        {"{\"characters\": [[]]}", "\"characters\"[0] is an array, not an object"},
        {"{\"characters\": [{\"id\": \"a\"}, 7]}", "\"characters\"[1] is a number, not an object"},
        {"{\"characters\": [{\"id\": {\"x\": 1}}]}", "\"characters\"[0].\"id\" is an object, which has no text"},
        {"{\"characters\": [{\"variables\": []}]}", "\"characters\"[0].\"variables\" is an array, not an object"},
        {"{\"characters\": [{\"variables\": [\"hp\", 3]}]}", "\"characters\"[0].\"variables\" is an array, not an object"},
        {"{\"characters\": [{\"variables\": \"hp\"}]}", "\"characters\"[0].\"variables\" is text, not an object"},
        {"{\"characters\": [{\"variables\": 3}]}", "\"characters\"[0].\"variables\" is a number, not an object"},
        {"{\"characters\": [{\"variables\": false}]}", "\"characters\"[0].\"variables\" is a boolean, not an object"},
        {"{\"characters\": [{\"variables\": {\"hp\": 3, \"bag\": [1]}}]}",
         "\"characters\"[0].\"variables\".\"bag\" is an array, which has no text"},
        {"{\"characters\": [{\"variables\": {\"bag\": {}}}]}",
         "\"characters\"[0].\"variables\".\"bag\" is an object, which has no text"},
        {"{\"conversations\": [5]}", c0 + " is a number, not an object"},
        {"{\"conversations\": [{\"id\": [\"a\"]}]}", c0 + ".\"id\" is an array, which has no text"},
        {"{\"conversations\": [{\"dialogue\": {\"a\": {}}}]}", c0 + ".\"dialogue\" is an object, not a list"},
        {entry("7"), d0 + " is a number, not an object"},
        {entry("null, \"hi\""), c0 + ".\"dialogue\"[1] is text, not an object"},
        {entry("[]"), d0 + " is an array, not an object"},
        {entry("{\"speaker\": []}"), d0 + ".\"speaker\" is an array, which has no text"},
        {entry("{\"text\": [\"ok\", {\"line\": 2}]}"), d0 + ".\"text\"[1] is an object, which has no text"},
        {entry("{\"text\": [[\"a\"]]}"), d0 + ".\"text\"[0] is an array, which has no text"},
        {entry("{\"text\": {\"a\": \"b\"}}"), d0 + ".\"text\" is an object, not a list"},
        {entry("{\"triggers\": [3]}"), d0 + ".\"triggers\"[0] is a number, not an object"},
        {entry("{\"conditions\": [[]]}"), d0 + ".\"conditions\"[0] is an array, not an object"},
        {entry("{\"options\": [1]}"), d0 + ".\"options\"[0] is a number, not an object"},
        {entry("{\"options\": {\"a\": 1}}"), d0 + ".\"options\" is an object, not a list"},
        {entry("{\"options\": [{\"text\": {}}]}"), d0 + ".\"options\"[0].\"text\" is an object, which has no text"},
        {entry("{\"options\": [{\"triggers\": [\"x\"]}]}"), d0 + ".\"options\"[0].\"triggers\"[0] is text, not an object"},
        {entry("{\"triggers\": [{\"type\": \"SetVar\"}]}"), d0 + ".\"triggers\"[0].\"type\" \"SetVar\": invalid trigger type"},
        {entry("{\"triggers\": [{\"target\": \"a\"}]}"), d0 + ".\"triggers\"[0].\"type\" \"NO_TYPE\": invalid trigger type"},
        {entry("{\"triggers\": [null]}"), d0 + ".\"triggers\"[0].\"type\" \"NO_TYPE\": invalid trigger type"},
        {entry("{\"triggers\": [{\"type\": null}]}"), d0 + ".\"triggers\"[0].\"type\" \"\": invalid trigger type"},
        {entry("{\"options\": [{}, {\"triggers\": [{\"type\": \"addVar\"}, {\"type\": \"setvar\"}]}]}"),
         d0 + ".\"options\"[1].\"triggers\"[1].\"type\" \"setvar\": invalid trigger type"},
        {entry("{\"triggers\": [{\"type\": \"setVar\", \"value\": []}]}"),
         d0 + ".\"triggers\"[0].\"value\" is an array, which has no text"},
        {entry("{\"triggers\": [{\"type\": \"addVar\", \"num\": {\"n\": 1}}]}"),
         d0 + ".\"triggers\"[0].\"num\" is an object, which has no text"},
        {entry("{\"triggers\": [{\"type\": \"setConversation\", \"conversation\": [\"c\"]}]}"),
         d0 + ".\"triggers\"[0].\"conversation\" is an array, which has no text"},
        {entry("{\"conditions\": [{\"type\": \"Equality\"}]}"),
         d0 + ".\"conditions\"[0].\"type\" \"Equality\": invalid condition type"},
        {entry("{\"conditions\": [{}]}"), d0 + ".\"conditions\"[0].\"type\" \"NO_TYPE\": invalid condition type"},
        {entry("{\"conditions\": [{\"type\": \"equality\", \"value\": []}]}"),
         d0 + ".\"conditions\"[0].\"value\" is an array, which has no text"},
        {entry("{\"conditions\": [{\"type\": \"equality\", \"target\": {}}]}"),
         d0 + ".\"conditions\"[0].\"target\" is an object, which has no text"},
        // What is read first is reported: lines, then triggers, then conditions, then answers;
        // characters, then conversations, then assets; whatever order the file writes them in.
        {entry("{\"conditions\": [{\"type\": \"nope\"}], \"triggers\": [{\"type\": \"nope\"}]}"),
         d0 + ".\"triggers\"[0].\"type\" \"nope\": invalid trigger type"},
        {entry("{\"options\": [5], \"conditions\": [{\"type\": \"nope\"}]}"),
         d0 + ".\"conditions\"[0].\"type\" \"nope\": invalid condition type"},
        {entry("{\"triggers\": [{\"type\": \"nope\"}], \"text\": [[1]]}"), d0 + ".\"text\"[0] is an array, which has no text"},
        {"{\"assets\": [{\"type\": \"nope\"}], \"conversations\": [{\"dialogue\": [3]}], \"characters\": [4]}",
         "\"characters\"[0] is a number, not an object"},
        {"{\"assets\": [{\"type\": \"nope\"}], \"conversations\": [{\"dialogue\": [3]}]}", d0 + " is a number, not an object"},
    };
    FatalCatcher catcher;
    // The count of live content nodes taken before the rows. It must return to this value after
    // each stop, so whatever a row built before its stop has been freed.
    const int alive = NodeContent::liveCount();
    for (const auto& row : table) {
        velk::test::writeWholeFile(file, row.text);
        try {
            contentOf(file);
            ADD_FAILURE() << "no stop for " << row.text;
        } catch (const FatalError& e) {
            // The comparison is exact, so the place must be that of the first bad value in reading
            // order, not in file order.
            EXPECT_EQ(e.what(), file + ": " + row.named) << row.text;
        }
        EXPECT_EQ(NodeContent::liveCount(), alive) << "what was built before the stop is gone: " << row.text;
    }
    Log::throwOnError = false;
}

// The real stop, in a process of its own: no library exception escapes to abort().
TEST(DialogueContentDeathTest, WrongShapesAndMissingNamesEndWithTheFatalStop) {
    // The child re-runs the binary, so it reads both files without the parent's settings. Only the
    // real stop's exit code and its single line are checked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string file = dir.file("scenario.json");
    velk::test::writeWholeFile(file, "{\"characters\": [{\"id\": \"a\", \"variables\": [\"hp\"]}]}");
    EXPECT_EXIT(contentOf(file), ::testing::ExitedWithCode(2),
                "^fatal: .*scenario.json: \"characters\"\\[0\\]\\.\"variables\" is an array, not an object\n$");
    // Reads the fixture, sets ana's mood to "cross" and resets greet. That walk reaches the
    // condition naming "nobody", so the missing name ends the child with code 2.
    const auto resetStuck = [&] {
        const std::unique_ptr<Scenario> story = contentOf(STORY);
        story->characters.at("ana")->variables.at("mood") = "cross";
        story->conversations.at("greet")->reset();
    };
    EXPECT_EXIT(resetStuck(), ::testing::ExitedWithCode(2), "^fatal: .*story.json: .* no character \"nobody\"\n$");
}

}  // namespace
