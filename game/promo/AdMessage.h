#pragma once
// The promotion configuration ("AdConfig.json") as plain records, read by member name, and the
// choices made from it: which apps a build lists and which one its button features.
//
// The file comes from a server, so it is outside input: ReadAdConfig never trusts its shape.
// Wrong types, missing members, oversized arrays, absurd heights, unsafe picture names and
// addresses the system would not open are set aside and listed in `problems`; only text that
// is not JSON at all (or nests absurdly deep) fails. Nothing here touches the engine, so the
// fuzz target builds it alone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CoreTypes.h"

namespace sr {

struct AdColor {
    int32_t r = 255, g = 255, b = 255, a = 255;
    void Reflect(Fields& f);
};

struct AdItemMessage {
    int32_t AppID = 0;
    std::string Name;
    int32_t SortID = 0;
    bool RandomAd = false;
    std::string IcoName;
    std::string AppleAdd, GoogleAdd, AmazonAdd, HuaWeiAdd, OthersAdd;
    std::string TitleButtonTexNameEn, TitleButtonTexNameCn;
    std::string BigAdTexNameEn, BigAdTexNameCn;
    int32_t BigAdTexHeightEn = 0, BigAdTexHeightCn = 0;
    void Reflect(Fields& f);

    const std::string& TitleButtonTexName(bool chinese) const { return chinese ? TitleButtonTexNameCn : TitleButtonTexNameEn; }
    const std::string& BigAdTexName(bool chinese) const { return chinese ? BigAdTexNameCn : BigAdTexNameEn; }
    int32_t BigAdTexHeight(bool chinese) const { return chinese ? BigAdTexHeightCn : BigAdTexHeightEn; }
};

struct AdMessage {
    int32_t Type = 0;  // 0: fixed lists per store; anything else: random choice
    AdColor BGColor;
    int32_t AppMaxNum = 0, GoogleMaxNum = 0, AmazonMaxNum = 0, HuaWeiMaxNum = 0, OthersMaxNum = 0;
    std::vector<int32_t> GoogleList, AppleList, AmazonList, HuaWeiList, OthersList;
    std::vector<AdItemMessage> ADItemMessages;
    void Reflect(Fields& f);
};

// What a configuration may hold at most; more is cut off and reported.
struct AdLimits {
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr size_t kMaxItems = 64;  // entries of ADItemMessages and of each list
    static constexpr size_t kMaxText = 512;
    static constexpr int32_t kMaxHeight = 2048;  // panel picture height, UI units
};

struct AdConfigRead {
    bool ok = false;             // the text was JSON and its top is an object
    std::string error;           // why not, when !ok
    AdMessage message;
    std::vector<std::string> problems;  // what was set aside, one sentence each
};

// `openable` (optional) says whether the system would open an address; store addresses it
// refuses are cleared.
AdConfigRead ReadAdConfig(std::string_view text, const std::function<bool(std::string_view)>& openable = {});

// A picture name from the feed becomes part of an address: letters, digits, '_', '-', '.' and
// spaces only, no leading dot, at most 100 characters.
bool IsSafePictureName(std::string_view name);

enum class AdStore : int32_t { Google = 0, Amazon = 1, HuaWei = 2, Apple = 3 };
AdStore StoreOf(ExportType type);
const std::string& AddressOf(const AdItemMessage& item, AdStore store);
int32_t MaxNumOf(const AdMessage& message, AdStore store);
const std::vector<int32_t>& ListOf(const AdMessage& message, AdStore store);

// Random mode: in file order, the apps taking part that have an address in this store, the
// app's own ID left out.
std::vector<int32_t> RandomCandidates(const AdMessage& message, AdStore store, int32_t ownId);
// At most `maxNum` candidates in random order: random ones are dropped until `maxNum` remain,
// then random ones are moved to the front `maxNum` times. `range(lo, hi)` draws lo..hi-1.
std::vector<int32_t> ChooseRandomList(std::vector<int32_t> candidates, int32_t maxNum,
                                      const std::function<int(int, int)>& range);
// The list's first entry, or its second when the first is the app itself.
std::optional<int32_t> FeaturedApp(const std::vector<int32_t>& list, int32_t ownId);
// The first item with that ID.
const AdItemMessage* FindItem(const AdMessage& message, int32_t appId);

}  // namespace sr
