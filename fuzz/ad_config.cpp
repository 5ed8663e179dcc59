// The promotion configuration reader and the choices made from what it read: whatever the
// server sends, reading ends, nothing overflows, and the results keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/promo/AdMessage.h"

namespace {
// The game's rule for addresses it opens, in short: a web or store scheme and no spaces.
bool Openable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market:") ||
           url.starts_with("itms-apps:");
}

void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sr;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AdConfigRead read = ReadAdConfig(text, &Openable);
    if (!read.ok) return 0;
    const AdMessage& m = read.message;
    Check(m.ADItemMessages.size() <= AdLimits::kMaxItems);
    Check(m.GoogleList.size() <= AdLimits::kMaxItems);
    for (const AdItemMessage& item : m.ADItemMessages) {
        Check(item.BigAdTexHeightEn >= 0 && item.BigAdTexHeightEn <= AdLimits::kMaxHeight);
        Check(item.BigAdTexHeightCn >= 0 && item.BigAdTexHeightCn <= AdLimits::kMaxHeight);
        Check(item.BigAdTexNameEn.empty() || IsSafePictureName(item.BigAdTexNameEn));
        Check(item.GoogleAdd.empty() || Openable(item.GoogleAdd));
    }
    // A fixed draw sequence stands in for the game's random source.
    uint32_t state = 2463534242u ^ uint32_t(size);
    auto range = [&state](int lo, int hi) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return hi <= lo ? lo : lo + int(state % uint32_t(hi - lo));
    };
    for (AdStore store : {AdStore::Google, AdStore::Amazon, AdStore::HuaWei, AdStore::Apple}) {
        const auto candidates = RandomCandidates(m, store, 7);
        const auto list = ChooseRandomList(candidates, MaxNumOf(m, store), range);
        Check(list.size() <= candidates.size());
        if (auto featured = FeaturedApp(list, 7)) Check(*featured != 7);
        if (auto featured = FeaturedApp(ListOf(m, store), 7)) Check(*featured != 7);
    }
    return 0;
}
