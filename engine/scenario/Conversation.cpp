/*
 * Builds a conversation from its dialogue entries, and on reset chooses the entry it starts from.
 */
#include "engine/scenario/Conversation.h"

#include "engine/core/Log.h"

Conversation::Conversation(const velk::JsonEntry& json, Scenario* scenario)
    : scenario(scenario), id(json.text("id", "NO_ID")), origin(json.origin()) {
    for (const velk::JsonEntry& element : json.list("dialogue")) dialogues.push_back(Dialogue::create(element, scenario));
}

Conversation::~Conversation() {
    while (!dialogues.empty()) dialogues.pop_back();
}

// Example: entries A, with a failing condition, and B, without conditions: A's conditions are
// evaluated and logged, then B holds, so currentDialogue becomes 1.
void Conversation::reset() {
    Log::info("Reset conversation: " + id);
    // Every entry's position is reset, not only the chosen one's, so any entry chosen later also
    // starts at its first line.
    for (const auto& dialogue : dialogues) dialogue->position = -1;
    for (size_t index = 0; index < dialogues.size(); ++index) {
        if (dialogues[index]->conditionsHold()) {
            currentDialogue = static_cast<int>(index);
            return;
        }
    }
    velk::fatal(origin + ": conversation \"" + id + "\" has " +
                (dialogues.empty() ? "no entries" : "no entry whose conditions all hold"));
}
