/*
 * Works out which language to use, as a short code and as an enum value. Code collects the
 * override, SDL's locales and an environment reader and hands them to Resolve, which puts the
 * candidates through Normalise in turn and takes the first that yields a code. FromCode then maps
 * that code to the enum. No answer is stored, so each call asks the sources again.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/EngineOptions.h"

namespace sr {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
// An empty text counts as not alphabetic, so callers need no separate test for it.
bool AllAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

}  // namespace

// An empty result means no language was found, and Resolve then tries its next source.
// "zh_Hant_HK.UTF-8" is cut to "zh_Hant_HK" and split into zh, Hant and HK; the script then
// replaces the region, giving "zh-TW".
std::string DeviceLanguage::Normalise(std::string_view locale) {
    // LANGUAGE is a list ("zh_CN:en"): its first entry counts.
    locale = locale.substr(0, locale.find(':'));
    // Drop the encoding and modifier ("zh_CN.UTF-8@pinyin").
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};

    std::vector<std::string_view> parts;
    size_t start = 0;
    // With <= a text that ends in a separator still gives a last, empty part. For "zh_CN" the
    // parts start at 0 and 3, then start becomes 6, past the size of 5, and the loop ends.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("-_", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(locale.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !AllAlpha(parts[0])) return {};
    std::string lang = Lower(parts[0]);
    std::string region, script;
    // Parts that are neither four nor two letters are passed over, so "es-419" becomes "es".
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        if (p.size() == 4 && AllAlpha(p))
            script = Lower(p);
        else if (p.size() == 2 && AllAlpha(p))
            region = Upper(p);
    }
    // Chinese is the one language whose script picks the variant, whatever the region.
    if (lang == "zh" && script == "hans") region = "CN";
    if (lang == "zh" && script == "hant") region = "TW";
    return region.empty() ? lang : lang + "-" + region;
}

std::string DeviceLanguage::Resolve(std::string_view override, const std::vector<std::string>& sdlLocales,
                                    const std::function<std::string(const char*)>& env) {
    if (std::string code = Normalise(override); !code.empty()) return code;
    for (const std::string& l : sdlLocales)
        if (std::string code = Normalise(l); !code.empty()) return code;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LANG"})
        if (std::string code = Normalise(env(var)); !code.empty()) return code;
    return "en";
}

// Expects the form Normalise returns: matching is case-sensitive and only '-' separates, so
// "zh_TW" would give Unknown.
SystemLanguage DeviceLanguage::FromCode(std::string_view code) {
    std::string lang(code.substr(0, code.find('-')));
    std::string_view region = code.size() > lang.size() ? code.substr(lang.size() + 1) : std::string_view();
    if (lang == "zh") {
        if (region.empty()) return SystemLanguage::Chinese;
        if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"en", SystemLanguage::English},  {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
        {"ru", SystemLanguage::Russian},  {"es", SystemLanguage::Spanish},  {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},   {"it", SystemLanguage::Italian},  {"pt", SystemLanguage::Portuguese},
    };
    for (const auto& [name, value] : table)
        if (lang == name) return value;
    return SystemLanguage::Unknown;
}

std::string DeviceLanguage::Code() {
    std::vector<std::string> locales;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The strings are copied because
        // the list is freed before Resolve reads them.
        for (SDL_Locale* l = list; l->language; ++l)
            locales.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
        SDL_free(list);
    }
    return Resolve(RunOptions().lang, locales, [](const char* var) {
        // SDL_getenv gives null for an unset variable, and a std::string can't be built from null.
        const char* v = SDL_getenv(var);
        return std::string(v ? v : "");
    });
}

SystemLanguage DeviceLanguage::Language() { return FromCode(Code()); }

bool DeviceLanguage::PrefersChinese() {
    SystemLanguage l = Language();
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified;
}

}  // namespace sr
