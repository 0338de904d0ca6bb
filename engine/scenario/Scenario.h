// Scenario.h: the loaded content file ("assets/scenario.json" for the application): its
// assets by id, with one built-in default asset of each kind to which every lookup falls
// back. Depends on NodeContent, NodeResource, the assets, JsonReader and Log.
//
// The content file is one JSON object (comments allowed). Its "assets" list is read and
// checked first, creating nothing; then the assets are made in file order. The scenario
// owns every asset it made, also those whose id a later asset took over in a map: the
// maps only index them, and the later asset of an id wins in each map it enters.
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
class AssetFont;
class AssetTexture;
class AssetTextureSampler;

// Built with auto-release off; load and unload only keep the flag. Construction needs a
// current GL context and velk::freetypeLibrary, and opens the sound device.
class Scenario : public NodeContent, public NodeResource {
public:
    std::string file;
    Json::Value root;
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

    // Builds the four defaults (four warnings), then every asset of the file. A file that
    // cannot be read or parsed is reported through Log::error, naming it; if that returns,
    // the scenario holds only the defaults. Content errors stop the program.
    explicit Scenario(const std::string& file);
    // Deletes every asset it made, then the defaults; clears gameScenario when it is this.
    ~Scenario() override;

    // The asset of gameScenario under id in the kind's map, or the kind's default. Never
    // adds to a map. Before a game scenario exists, the program stops.
    static AssetTexture* getTexture(const std::string& id);
    static AssetAudio* getAudio(const std::string& id);
    static AssetFont* getFont(const std::string& id);

    // Reads the file into root and its asset objects, in file order, into assets, creating
    // nothing. A file that cannot be read or parsed is reported through Log::error and gives
    // false; a content error stops the program with the file, the entry and the key named.
    static bool readContent(const std::string& file, Json::Value& root, std::vector<AssetDefinition>& assets);

private:
    std::vector<std::unique_ptr<Asset>> madeAssets;  // file order

    void addAsset(Asset* asset);
};

// The application's one scenario, set by the program entry; read by the lookups.
extern Scenario* gameScenario;
