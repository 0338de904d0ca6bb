/*
 * Overwrites one character's variable with a fixed text when the trigger fires.
 */
#include "engine/scenario/TriggerSetVar.h"

#include "engine/core/Log.h"
#include "engine/scenario/Scenario.h"

TriggerSetVar::TriggerSetVar(const velk::JsonEntry& json, Scenario* scenario)
    : Trigger(json, scenario),
      target(json.text("target", "NO_TARGET")),
      variable(json.text("variable", "NO_VARIABLE")),
      value(json.text("value", "NO_NEW_VALUE")) {}

void TriggerSetVar::trigger() {
    Log::info("Set Var: " + variable + " -> " + value);
    // Plain assignment: firing twice leaves the same value, unlike the append of TriggerAddVar.
    scenario->variableOf(target, variable, origin) = value;
}
