/*
 * Builds one answer from its text and its trigger list; fireTriggers runs that list in file order.
 */
#include "engine/scenario/DialogueOption.h"

DialogueOption::DialogueOption(const velk::JsonEntry& json, Scenario* scenario)
    : text(json.text("text", "")), triggers(Trigger::createList(json, scenario)) {}

DialogueOption::~DialogueOption() {
    while (!triggers.empty()) triggers.pop_back();
}

void DialogueOption::fireTriggers() const { ::fireTriggers(triggers); }
