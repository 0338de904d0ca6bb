// Scenario.h: the loaded content file ("assets/scenario.json" for the application): its
// characters with their text variables, its conversations of dialogue entries, and its
// assets by id, with one built-in default asset of each kind to which every lookup falls
// back. Depends on NodeContent, NodeResource, the characters, conversations and assets,
// JsonReader and Log.
//
// The content file is one JSON object (comments allowed). It is read and checked first,
// creating no resource: the characters, then the conversations, then the asset objects.
// Then the assets are made in file order. The scenario owns every object it made, also those
// whose id a later object took over in a map: the maps only index them, and the later
// object of an id wins in each map it enters.
#pragma once

#include "engine/core/NodeResource.h"
#include "engine/scenario/AssetDefinition.h"
#include "engine/scenario/NodeContent.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Asset;
class AssetAudio;
class Character;
class Conversation;
class AssetFont;
class AssetTexture;
class AssetTextureSampler;

// Built with auto-release off; load and unload only keep the flag. Construction needs a
// current GL context and velk::freetypeLibrary, and opens the sound device.
class Scenario : public NodeContent, public NodeResource {
public:
    // What a construction makes: everything, or the content alone (characters, conversations
    // and the checked asset definitions, with no default asset and no resource), which needs
    // no GL context, font library or sound device.
    enum class Build { Everything, ContentOnly };

    std::string file;
    Json::Value root;
    std::map<std::string, Conversation*> conversations;
    std::map<std::string, Character*> characters;
    std::map<std::string, Asset*> assets;  // every kind together
    std::map<std::string, AssetTexture*> textures;
    std::map<std::string, AssetTextureSampler*> textureSamplers;
    std::map<std::string, AssetAudio*> audio;
    std::map<std::string, AssetFont*> fonts;
    // Owned; in no map. Each is its kind's substitute ("DEFAULT").
    AssetTexture* defaultTexture = nullptr;
    AssetTextureSampler* defaultTextureSampler = nullptr;
    AssetAudio* defaultAudio = nullptr;
    AssetFont* defaultFont = nullptr;
    // The conversation that a set-conversation trigger made current; null until then.
    Conversation* currentConversation = nullptr;
    // The file's asset objects as read, in file order.
    std::vector<AssetDefinition> assetDefinitions;

    // Builds the four defaults (four warnings), then reads the file, then makes every asset
    // of the file. A file that cannot be read or parsed is reported through Log::error,
    // naming it; if that returns, the scenario holds only the defaults. Content errors stop
    // the program naming the file, the entry and the key.
    explicit Scenario(const std::string& file, Build build = Build::Everything);
    // Deletes the conversations, the characters, the assets, then the defaults; clears
    // gameScenario when it is this.
    ~Scenario() override;

    // The asset of gameScenario under id in the kind's map, or the kind's default. Never
    // adds to a map. Before a game scenario exists, the program stops.
    static AssetTexture* getTexture(const std::string& id);
    static AssetAudio* getAudio(const std::string& id);
    static AssetFont* getFont(const std::string& id);

    // The text of the variable of the character target, for conditions and triggers. When
    // either does not exist the program stops, naming asker and what is missing; nothing is
    // ever added.
    std::string& variableOf(const std::string& target, const std::string& variable, const std::string& asker);

private:
    // Every object made, in file order.
    std::vector<std::unique_ptr<Conversation>> madeConversations;
    std::vector<std::unique_ptr<Character>> madeCharacters;
    std::vector<std::unique_ptr<Asset>> madeAssets;

    // Reads the file into root: the characters and conversations are made, the asset objects
    // read into assetDefinitions; no resource is made. A file that cannot be read or parsed
    // is reported through Log::error and gives false.
    bool readContent();
    void addAsset(Asset* asset);
};

// The application's one scenario, set by the program entry; read by the lookups.
extern Scenario* gameScenario;
