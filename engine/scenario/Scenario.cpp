/*
 * Builds the scenario in stages: the four built-in defaults, then the file's characters and
 * conversations and checked asset definitions, then the assets. Each object is owned by a made
 * list and indexed by id in its maps. The static lookups go through gameScenario and fall back to
 * the kind's default. Teardown clears gameScenario and the maps before deleting the objects.
 */
#include "engine/scenario/Scenario.h"

#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scenario/AssetAudio.h"
#include "engine/scenario/AssetFont.h"
#include "engine/scenario/AssetTexture.h"
#include "engine/scenario/AssetTextureSampler.h"
#include "engine/scenario/Character.h"
#include "engine/scenario/Conversation.h"

Scenario* gameScenario = nullptr;

namespace {

// The built-in definition of a default asset: its id and its kind's type word, no "src".
Json::Value builtInDefinition(const char* type) {
    // With no "src" each kind resolves to its substitute file and warning; for a sampler the path
    // becomes "assets/textures/NO_TEXTURE", read as a definition file.
    Json::Value definition(Json::objectValue);
    definition["id"] = "DEFAULT";
    definition["type"] = type;
    return definition;
}

template <typename T>
T* builtInDefault(const char* type) {
    const Json::Value definition = builtInDefinition(type);
    // The label names the kind, so a failure while making a default names "the built-in default"
    // and its type word.
    return new T(velk::JsonEntry(definition, std::string("the built-in default ") + type));
}

// A scenario built ContentOnly has no defaultTexture, so as gameScenario it stops every lookup
// here rather than return a null default.
const Scenario& game(const char* lookup, const std::string& id) {
    if (gameScenario == nullptr) {
        velk::fatal(std::string("Scenario::") + lookup + "(\"" + id + "\"): there is no game scenario yet");
    }
    if (gameScenario->defaultTexture == nullptr) {
        velk::fatal(std::string("Scenario::") + lookup + "(\"" + id + "\"): the game scenario has no assets made");
    }
    return *gameScenario;
}

// Keeps what it made, and indexes it under its id: a later object of an id wins the map.
template <typename T>
void addMade(std::vector<std::unique_ptr<T>>& made, std::map<std::string, T*>& map, std::unique_ptr<T> object) {
    // Example: two characters with id "anna": the map ends at the second, and both stay in made
    // until the scenario is deleted.
    map[object->id] = object.get();
    made.push_back(std::move(object));
}

template <typename T>
T* found(const std::map<std::string, T*>& map, const std::string& id, T* fallback) {
    const auto entry = map.find(id);
    return entry != map.end() ? entry->second : fallback;
}

}  // namespace

Scenario::Scenario(const std::string& file, Build build) : NodeResource(false), file(file) {
    // Defaults come first, so they exist even when the file cannot be read and the constructor
    // returns early.
    if (build == Build::Everything) {
        defaultTexture = builtInDefault<AssetTexture>("texture");
        defaultTextureSampler = builtInDefault<AssetTextureSampler>("textureSampler");
        defaultAudio = builtInDefault<AssetAudio>("audio");
        defaultFont = builtInDefault<AssetFont>("font");
    }
    // Every asset object was read and checked before this loop, so a bad one stops the program
    // before any of the file's resources exists.
    if (!readContent() || build == Build::ContentOnly) return;
    for (const AssetDefinition& definition : assetDefinitions) addAsset(Asset::create(definition));
}

Scenario::~Scenario() {
    // The lookups reach this scenario through gameScenario, so it is cleared before anything is
    // deleted.
    if (gameScenario == this) gameScenario = nullptr;
    currentConversation = nullptr;
    conversations.clear();
    characters.clear();
    assets.clear();
    textures.clear();
    textureSamplers.clear();
    audio.clear();
    fonts.clear();
    // In file order, conversations first: their triggers and conditions name characters.
    for (auto& conversation : madeConversations) conversation.reset();
    for (auto& character : madeCharacters) character.reset();
    for (auto& asset : madeAssets) asset.reset();
    madeConversations.clear();
    madeCharacters.clear();
    madeAssets.clear();
    // The defaults go last, after every asset of the file.
    delete defaultTexture;
    delete defaultTextureSampler;
    delete defaultAudio;
    delete defaultFont;
}

bool Scenario::readContent() {
    std::string message;
    // On failure no characters, conversations or definitions are read.
    if (!velk::readJsonFile(file, root, message)) {
        Log::error(message);
        return false;
    }
    const velk::JsonEntry content(root, file);
    // A root that is not an object stops here. The lists are read in this order, so a bad
    // character stops before a bad conversation, and a bad conversation before a bad asset object.
    content.requireObject();
    for (const velk::JsonEntry& element : content.list("characters")) {
        addMade(madeCharacters, characters, std::make_unique<Character>(element));
    }
    for (const velk::JsonEntry& element : content.list("conversations")) {
        // Each conversation gets this scenario, which its conditions and triggers use later to
        // reach characters.
        addMade(madeConversations, conversations, std::make_unique<Conversation>(element, this));
    }
    for (const velk::JsonEntry& element : content.list("assets")) {
        element.requireObject();
        assetDefinitions.push_back(AssetDefinition::read(element));
    }
    return true;
}

// Both searches use find, so nothing is inserted. The returned reference points into the
// character's map, so a caller can change the value in place.
std::string& Scenario::variableOf(const std::string& target, const std::string& variable, const std::string& asker) {
    const auto character = characters.find(target);
    if (character == characters.end()) velk::fatal(asker + ": no character \"" + target + "\"");
    const auto value = character->second->variables.find(variable);
    if (value == character->second->variables.end()) {
        velk::fatal(asker + ": character \"" + target + "\" has no variable \"" + variable + "\"");
    }
    return value->second;
}

// The asset is owned at once. It enters assets and the one kind map its class matches; a later
// asset of the same id replaces the earlier in both maps.
void Scenario::addAsset(Asset* asset) {
    madeAssets.emplace_back(asset);
    const std::string& id = asset->id;
    assets[id] = asset;
    if (auto* texture = dynamic_cast<AssetTexture*>(asset)) {
        textures[id] = texture;
    } else if (auto* sampler = dynamic_cast<AssetTextureSampler*>(asset)) {
        textureSamplers[id] = sampler;
    } else if (auto* sound = dynamic_cast<AssetAudio*>(asset)) {
        audio[id] = sound;
    } else if (auto* font = dynamic_cast<AssetFont*>(asset)) {
        fonts[id] = font;
    }
}

// Example: getTexture("sky") with no texture "sky" returns defaultTexture, even when a sound has
// that id, since only the texture map is searched.
AssetTexture* Scenario::getTexture(const std::string& id) {
    const Scenario& scenario = game("getTexture", id);
    return found(scenario.textures, id, scenario.defaultTexture);
}

AssetAudio* Scenario::getAudio(const std::string& id) {
    const Scenario& scenario = game("getAudio", id);
    return found(scenario.audio, id, scenario.defaultAudio);
}

AssetFont* Scenario::getFont(const std::string& id) {
    const Scenario& scenario = game("getFont", id);
    return found(scenario.fonts, id, scenario.defaultFont);
}
