/*
 * The answers are read after the common dialogue part, so a bad speaker, line, trigger or
 * condition stops before a bad answer.
 */
#include "engine/scenario/DialogueAsk.h"

DialogueAsk::DialogueAsk(const velk::JsonEntry& json, Scenario* scenario) : Dialogue(json, scenario) {
    for (const velk::JsonEntry& element : json.list("options")) {
        options.push_back(std::make_unique<DialogueOption>(element, scenario));
    }
}

DialogueAsk::~DialogueAsk() {
    while (!options.empty()) options.pop_back();
}
