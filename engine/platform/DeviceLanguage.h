#pragma once
// The device's language. SDL's preferred locales come first; they are empty under
// LANG=C.UTF-8 and on some desktops, so the POSIX variables LANGUAGE, LC_ALL and LANG follow
// ("C" and "POSIX" name no language), and English last. The --lang option overrides them all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class SystemLanguage : int32_t {
    Unknown = 0,
    English,
    Chinese,             // "zh" without a script or region
    ChineseSimplified,   // zh-CN, zh-SG, zh-Hans
    ChineseTraditional,  // zh-TW, zh-HK, zh-MO, zh-Hant
    Japanese,
    Korean,
    Russian,
    Spanish,
    French,
    German,
    Italian,
    Portuguese,
};

class DeviceLanguage {
public:
    // The language code in use, normalised to "ll" or "ll-RR" ("zh-CN", "en").
    static std::string Code();
    static SystemLanguage Language();
    // Chinese or simplified Chinese: the game shows its Chinese texts and signs.
    static bool PrefersChinese();

    // The rule itself, with its inputs given: the override, SDL's locales in order of
    // preference (as "ll" or "ll_RR"), and a reader of environment variables.
    static std::string Resolve(std::string_view override, const std::vector<std::string>& sdlLocales,
                               const std::function<std::string(const char*)>& env);
    // "zh_CN.UTF-8", "zh-Hant-TW", "en_GB:en" -> "zh-CN", "zh-TW", "en-GB"; "" for C/POSIX.
    static std::string Normalise(std::string_view locale);
    static SystemLanguage FromCode(std::string_view code);
};

}  // namespace sr
