/*
 * Appends the text num to one character's variable each time the trigger fires.
 */
#include "engine/scenario/TriggerAddVar.h"

#include "engine/core/Log.h"
#include "engine/scenario/Scenario.h"

TriggerAddVar::TriggerAddVar(const velk::JsonEntry& json, Scenario* scenario)
    : Trigger(json, scenario),
      target(json.text("target", "NO_TARGET")),
      variable(json.text("variable", "NO_VARIABLE")),
      num(json.text("num", "NO_NUM")) {}

void TriggerAddVar::trigger() {
    // The variable is looked up on each firing, not at construction, and the reference lets the
    // append change the stored text in place.
    std::string& current = scenario->variableOf(target, variable, origin);
    current += num;
    Log::info("Add " + num + " to var: " + target + "->" + variable + " = " + current);
}
