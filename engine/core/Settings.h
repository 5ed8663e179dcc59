#pragma once
// Stored settings: a small key -> string/int/float store in the platform's preference folder,
// written atomically (a temporary file of this process's own, flush, rename, folder synced) on
// every change. A damaged or oversized file is kept beside as "settings.json.bad" and gives the
// defaults and one warning; a failed write is logged and the game goes on.
#include <string>
#include <string_view>

namespace sr {

class Settings {
public:
    // Names the platform's preference folder (<organisation>/<application>) for Open("").
    static void SetApplication(std::string organisation, std::string application);
    // Where the store lives; "" = the platform's preference folder. Loads it.
    static void Open(const std::string& directory = {});
    static const std::string& filePath();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool Save();  // false if the write failed (already logged)
};

}  // namespace sr
