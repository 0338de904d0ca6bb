/*
 * Builds dialogue entries, choosing the kind from the object, and evaluates their conditions and
 * fires their triggers for the conversation.
 */
#include "engine/scenario/Dialogue.h"

#include "engine/scenario/DialogueAsk.h"

Dialogue::Dialogue(const velk::JsonEntry& json, Scenario* scenario)
    : speaker(json.text("speaker", "NO_SPEAKER_DEFINED")), scenario(scenario) {
    for (const velk::JsonEntry& line : json.list("text")) text.push_back(line.asText());
    triggers = Trigger::createList(json, scenario);
    for (const velk::JsonEntry& element : json.list("conditions")) {
        conditions.push_back(Condition::create(element, scenario));
    }
}

Dialogue::~Dialogue() {
    while (!triggers.empty()) triggers.pop_back();
    while (!conditions.empty()) conditions.pop_back();
}

// Only the presence of "options" decides the kind here; DialogueAsk reads its value.
std::unique_ptr<Dialogue> Dialogue::create(const velk::JsonEntry& json, Scenario* scenario) {
    if (json.has("options")) return std::make_unique<DialogueAsk>(json, scenario);
    return std::make_unique<DialogueSay>(json, scenario);
}

// Once a condition fails, the later ones are neither evaluated nor logged; an empty list holds.
bool Dialogue::conditionsHold() const {
    for (const auto& condition : conditions) {
        if (!condition->evaluate()) return false;
    }
    return true;
}

// The global qualifier calls the free function for trigger lists; the unqualified name would call
// this member again.
void Dialogue::fireTriggers() const { ::fireTriggers(triggers); }

DialogueSay::DialogueSay(const velk::JsonEntry& json, Scenario* scenario) : Dialogue(json, scenario) {}
