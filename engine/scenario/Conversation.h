// Conversation.h: a conversation of the content file: its dialogue entries in file order and
// the index of the current one, which a reset sets to the first entry whose conditions hold.
// Depends on NodeContent, JsonEntry and Dialogue.
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/Dialogue.h"
#include "engine/scenario/NodeContent.h"

#include <memory>
#include <string>
#include <vector>

class Scenario;

class Conversation : public NodeContent {
public:
    int currentDialogue = 0;  // index into dialogues; 0 until the first reset
    Scenario* scenario;       // not owned
    std::string id;
    std::vector<std::unique_ptr<Dialogue>> dialogues;  // owned, file order

    // "id" (absent: "NO_ID"), then each element of "dialogue" through Dialogue::create.
    Conversation(const velk::JsonEntry& json, Scenario* scenario);
    // Deletes the entries from the last to the first.
    ~Conversation() override;

    // Every entry back to its first line (position -1), then the first entry whose conditions
    // all hold becomes current. Conditions are evaluated entry by entry, each entry's up to its
    // first failing one. No eligible entry, or no entry at all, stops the program naming the
    // conversation; currentDialogue never points past the entries.
    void reset();

private:
    std::string origin;  // the file and the place of the conversation's object, for messages
};
