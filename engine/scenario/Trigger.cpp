/*
 * Builds triggers from JSON entries and fires them. create picks the subclass by the entry's
 * "type" text, createList applies create to each element of the owner's "triggers" list, and
 * fireTriggers calls trigger() on each element in list order.
 */
#include "engine/scenario/Trigger.h"

#include "engine/scenario/TriggerAddVar.h"
#include "engine/scenario/TriggerSetConversation.h"
#include "engine/scenario/TriggerSetVar.h"

// The origin text is kept so each subclass can name the trigger's place in its fatal messages.
Trigger::Trigger(const velk::JsonEntry& json, Scenario* scenario) : scenario(scenario), origin(json.origin()) {}

std::unique_ptr<Trigger> Trigger::create(const velk::JsonEntry& json, Scenario* scenario) {
    const std::string type = json.text("type", "NO_TYPE");
    if (type == "setVar") return std::make_unique<TriggerSetVar>(json, scenario);
    if (type == "setConversation") return std::make_unique<TriggerSetConversation>(json, scenario);
    if (type == "addVar") return std::make_unique<TriggerAddVar>(json, scenario);
    json.fail("type", "\"" + type + "\": invalid trigger type");
}

TriggerList Trigger::createList(const velk::JsonEntry& owner, Scenario* scenario) {
    TriggerList triggers;
    for (const velk::JsonEntry& element : owner.list("triggers")) triggers.push_back(create(element, scenario));
    return triggers;
}

void fireTriggers(const TriggerList& triggers) {
    for (const auto& trigger : triggers) trigger->trigger();
}
