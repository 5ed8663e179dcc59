#pragma once
// The core enumerations every part of the game shares.
#include <cstdint>

#include "engine/core/Fields.h"

namespace sr {

enum class ExportType : int32_t {
    GoogleFree = 0,
    GooglePaid = 1,
    AmazonFree = 2,
    AmazonPaid = 3,
    HuaWeiFree = 4,
    HuaWeiPaid = 5,
    ApplePay = 6,
};

enum class AssetType : int32_t { Resource = 0, Bundle = 1 };

// How MgrLevel::Load changes scene: with or without the white fade, the "Loading" scene in
// between, and (bundle builds) the scene streamed from its archive, plainly or through the cache.
enum class LoadType : int32_t {
    Default = 0,
    FadeAsync = 1,
    StreamAsync = 2,
    StreamFadeAsync = 3,
    LoadingFadeAsync = 4,
    LoadingStreamFadeAsync = 5,
    LoadingCacheStreamFadeAsync = 6,
    LoadingCacheStreamFadeInAsync = 7,
};

// Where MgrPrefab takes a template from; Auto follows App._AssetType.
enum class PrefabFrom : int32_t { Auto = 0, Resources = 1, Bundle = 2 };

// The built-in resource folder MgrResource::Load looks in.
enum class ResourceRoot : int32_t {
    Root = 0,           // the name as given
    JsonRoot = 1,       // "Jsons/"
    PrefabRoot = 2,     // "Prefabs/"
    AnimationRoot = 3,  // "Animations/"
    TextureRoot = 4,    // "Textures/"
    AudioRoot = 5,      // "Audios/"
};

}  // namespace sr

SR_ENUM_NAMES(sr::ExportType, {0, "GoogleFree"}, {1, "GooglePaid"}, {2, "AmazonFree"}, {3, "AmazonPaid"},
              {4, "HuaWeiFree"}, {5, "HuaWeiPaid"}, {6, "ApplePay"});
SR_ENUM_NAMES(sr::AssetType, {0, "Resource"}, {1, "Bundle"});
SR_ENUM_NAMES(sr::LoadType, {0, "Default"}, {1, "FadeAsync"}, {2, "StreamAsync"}, {3, "StreamFadeAsync"},
              {4, "LoadingFadeAsync"}, {5, "LoadingStreamFadeAsync"}, {6, "LoadingCacheStreamFadeAsync"},
              {7, "LoadingCacheStreamFadeInAsync"});
SR_ENUM_NAMES(sr::PrefabFrom, {0, "Auto"}, {1, "Resources"}, {2, "Bundle"});
SR_ENUM_NAMES(sr::ResourceRoot, {0, "Root"}, {1, "JsonRoot"}, {2, "PrefabRoot"}, {3, "AnimationRoot"},
              {4, "TextureRoot"}, {5, "AudioRoot"});
