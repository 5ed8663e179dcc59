#pragma once
// Names in asset bundles, shared by the reader and the bundle packer. Bundle names are plain
// file names; asset names are relative paths of plain segments. Nothing that could step out
// of a folder or name a device is accepted.
#include <cstdint>
#include <string_view>

namespace sr {

// What an entry holds, by its extension; "Any" asks for the first entry of the name.
enum class AssetKind : int32_t { Any = 0, Document = 1, Texture = 2, Audio = 3, Text = 4, Binary = 5 };

class BundleNaming {
public:
    static constexpr std::string_view kExtension = ".bundle";

    // Letters, digits, '-', '_' and '.', not starting with '.', at most 128 characters.
    static bool IsSafeBundleName(std::string_view name);
    // Segments as bundle names, joined by '/'; no empty, "." or ".." segment.
    static bool IsSafeAssetName(std::string_view name);
    // .json Document; .png .jpg .jpeg Texture; .ogg .wav Audio; .txt Text; anything else Binary.
    static AssetKind KindOf(std::string_view entryName);
    // The entry name without its extension ("Prefabs/bus-1.json" -> "Prefabs/bus-1").
    static std::string_view Stem(std::string_view entryName);
};

}  // namespace sr
