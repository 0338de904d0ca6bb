#include "engine/scenario/Scenario.h"

#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scenario/AssetAudio.h"
#include "engine/scenario/AssetFont.h"
#include "engine/scenario/AssetTexture.h"
#include "engine/scenario/AssetTextureSampler.h"

Scenario* gameScenario = nullptr;

namespace {

// The built-in definition of a default asset: its id and its kind's type word, no "src".
Json::Value builtInDefinition(const char* type) {
    Json::Value definition(Json::objectValue);
    definition["id"] = "DEFAULT";
    definition["type"] = type;
    return definition;
}

template <typename T>
T* builtInDefault(const char* type) {
    const Json::Value definition = builtInDefinition(type);
    return new T(velk::JsonEntry(definition, std::string("the built-in default ") + type));
}

const Scenario& game(const char* lookup, const std::string& id) {
    if (gameScenario == nullptr) {
        velk::fatal(std::string("Scenario::") + lookup + "(\"" + id + "\"): there is no game scenario yet");
    }
    return *gameScenario;
}

template <typename T>
T* found(const std::map<std::string, T*>& map, const std::string& id, T* fallback) {
    const auto entry = map.find(id);
    return entry != map.end() ? entry->second : fallback;
}

}  // namespace

Scenario::Scenario(const std::string& file) : NodeResource(false), file(file) {
    defaultTexture = builtInDefault<AssetTexture>("texture");
    defaultTextureSampler = builtInDefault<AssetTextureSampler>("textureSampler");
    defaultAudio = builtInDefault<AssetAudio>("audio");
    defaultFont = builtInDefault<AssetFont>("font");

    std::vector<AssetDefinition> definitions;
    if (!readContent(file, root, definitions)) return;
    for (const AssetDefinition& definition : definitions) addAsset(Asset::create(definition));
}

Scenario::~Scenario() {
    if (gameScenario == this) gameScenario = nullptr;
    assets.clear();
    textures.clear();
    textureSamplers.clear();
    audio.clear();
    fonts.clear();
    for (auto& asset : madeAssets) asset.reset();  // in file order
    madeAssets.clear();
    delete defaultTexture;
    delete defaultTextureSampler;
    delete defaultAudio;
    delete defaultFont;
}

bool Scenario::readContent(const std::string& file, Json::Value& root, std::vector<AssetDefinition>& assets) {
    std::string message;
    if (!velk::readJsonFile(file, root, message)) {
        Log::error(message);
        return false;
    }
    const velk::JsonEntry content(root, file);
    content.requireObject();
    for (const velk::JsonEntry& element : content.list("assets")) {
        element.requireObject();
        assets.push_back(AssetDefinition::read(element));
    }
    return true;
}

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
