/*
 * Turns the text of a promotion configuration into an AdMessage and answers the per-store
 * questions asked of it. ReadAdConfig refuses text by size, nesting, syntax and top-level type in
 * turn, then a FeedReader walks the records' Reflect lists and copies values out of the parsed
 * tree. A second pass clamps numbers and empties names and addresses that fail their checks.
 * Reader and checks append to one shared, capped list of problems. The functions after that keep
 * no state: they pick an address, a limit or a list for a store, and draw the random choice.
 */
#include "game/promo/AdMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Value.h"

namespace sr {

// The quoted names are the JSON member names. A name that does not match the file leaves its
// member at the default without a report, because a missing member is not a problem.
void AdColor::Reflect(Fields& f) {
    f("r", r);
    f("g", g);
    f("b", b);
    f("a", a);
}

void AdItemMessage::Reflect(Fields& f) {
    f("AppID", AppID);
    f("Name", Name);
    f("SortID", SortID);
    f("RandomAd", RandomAd);
    f("IcoName", IcoName);
    f("AppleAdd", AppleAdd);
    f("GoogleAdd", GoogleAdd);
    f("AmazonAdd", AmazonAdd);
    f("HuaWeiAdd", HuaWeiAdd);
    f("OthersAdd", OthersAdd);
    f("TitleButtonTexNameEn", TitleButtonTexNameEn);
    f("TitleButtonTexNameCn", TitleButtonTexNameCn);
    f("BigAdTexNameEn", BigAdTexNameEn);
    f("BigAdTexNameCn", BigAdTexNameCn);
    f("BigAdTexHeightEn", BigAdTexHeightEn);
    f("BigAdTexHeightCn", BigAdTexHeightCn);
}

void AdMessage::Reflect(Fields& f) {
    f("Type", Type);
    f("BGColor", BGColor);
    f("AppMaxNum", AppMaxNum);
    f("GoogleMaxNum", GoogleMaxNum);
    f("AmazonMaxNum", AmazonMaxNum);
    f("HuaWeiMaxNum", HuaWeiMaxNum);
    f("OthersMaxNum", OthersMaxNum);
    f("GoogleList", GoogleList);
    f("AppleList", AppleList);
    f("AmazonList", AmazonList);
    f("HuaWeiList", HuaWeiList);
    f("OthersList", OthersList);
    f("ADItemMessages", ADItemMessages);
}

namespace {

using Problems = std::vector<std::string>;

// Fills a record from a JSON object by member name, through the record's Reflect list. A member
// of the wrong type keeps its default and is reported; unknown members are ignored (a newer
// server may send more).
class FeedReader final : public Fields {
public:
    // A null `object` makes every named lookup find nothing. The problems list is held by
    // reference and handed on to nested readers, so it must outlive them all.
    FeedReader(const Value* object, std::string where, Problems& problems)
        : m_obj(object), m_where(std::move(where)), m_problems(problems) {}
    // Reader for one array entry, which has no member name: Get answers the empty name with `v`,
    // and any other name finds nothing.
    static FeedReader Element(const Value* v, std::string where, Problems& problems) {
        FeedReader r(nullptr, std::move(where), problems);
        r.m_single = v;
        return r;
    }

    void Bool(std::string_view name, bool& out, int) override {
        if (const Value* v = Get(name)) {
            if (v->IsBool()) out = v->AsBool();
            else Wrong(name, *v, "true or false");
        }
    }
    // Takes a whole number in either spelling: 3 and 3.0 both give 3, while 3.5 and 3000000000 are
    // reported and `out` stays as it was.
    void Int(std::string_view name, int32_t& out, int) override {
        const Value* v = Get(name);
        if (!v) return;
        // A double holds both limits exactly, so the comparisons and the casts back to int64_t
        // lose nothing.
        constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        if (v->IsInt() && v->AsInt() >= int64_t(lo) && v->AsInt() <= int64_t(hi)) {
            out = int32_t(v->AsInt());
        } else if (v->kind() == Value::Kind::Float && std::isfinite(v->AsDouble()) && v->AsDouble() >= lo &&
                   v->AsDouble() <= hi && std::floor(v->AsDouble()) == v->AsDouble()) {
            // The range test has to come before this cast, since converting a double outside
            // int32_t's range is undefined behaviour.
            out = int32_t(v->AsDouble());
        } else {
            Wrong(name, *v, "a whole number");
        }
    }
    // The unsupported kinds report without looking the member up, so adding such a field to a
    // record gives a problem on each read, even when the file lacks it.
    void Float(std::string_view name, float&, int) override { Unsupported(name); }
    void Double(std::string_view name, double&, int) override { Unsupported(name); }
    // Text over the limit is dropped whole, not cut: 512 bytes pass, and with 513 the member keeps
    // its default.
    void String(std::string_view name, std::string& out, int) override {
        const Value* v = Get(name);
        if (!v) return;
        if (!v->IsString()) {
            Wrong(name, *v, "text");
        } else if (v->AsString().size() > AdLimits::kMaxText) {
            Report(Where(name) + " is longer than " + std::to_string(AdLimits::kMaxText) + " characters");
        } else {
            out = v->AsString();
        }
    }
    void Vector2(std::string_view name, Vec2&, int) override { Unsupported(name); }
    void Vector3(std::string_view name, Vec3&, int) override { Unsupported(name); }
    void Colour(std::string_view name, Color&, int) override { Unsupported(name); }
    void Enum(std::string_view name, int32_t&, std::span<const EnumItem>, int) override { Unsupported(name); }
    void Reference(std::string_view name, RefField, int) override { Unsupported(name); }
    void List(std::string_view name, ListField& l, int) override {
        const Value* v = Get(name);
        if (!v) return;
        if (!v->IsArray()) {
            Wrong(name, *v, "a list");
            return;
        }
        // The count is cut before Resize, so the file cannot decide how much is allocated.
        size_t n = v->Size();
        if (n > AdLimits::kMaxItems) {
            Report(Where(name) + " has " + std::to_string(n) + " entries; the first " +
                   std::to_string(AdLimits::kMaxItems) + " are used");
            n = AdLimits::kMaxItems;
        }
        // Each entry has its slot before it is read. An entry of the wrong type is reported but
        // keeps its place, so later entries do not move up.
        l.Resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The index goes into the path, so a bad member of the fourth entry is reported as
            // "ADItemMessages[3].AppID".
            FeedReader e = Element(&(*v)[i], Where(name) + "[" + std::to_string(i) + "]", m_problems);
            l.Element(i, e, 0);
        }
    }
    // For a record inside a list the name is empty: Get then returns the entry itself, and the new
    // reader looks up the record's members in it.
    void Struct(std::string_view name, StructField& s, int) override {
        const Value* v = Get(name);
        if (!v) return;
        if (!v->IsObject()) {
            Wrong(name, *v, "an object");
            return;
        }
        FeedReader sub(v, Where(name), m_problems);
        s.Visit(sub);
    }

private:
    const Value* Get(std::string_view name) const {
        // Outside an Element reader m_single is null, so an empty name finds nothing there.
        if (name.empty()) return m_single;
        return m_obj ? m_obj->Find(name) : nullptr;
    }
    // Joins the path with a dot: "BGColor" and "r" give "BGColor.r". At the top the path is empty
    // and the name stands alone; in an Element reader the name is empty and the path stands alone.
    std::string Where(std::string_view name) const {
        if (name.empty()) return m_where;
        return m_where.empty() ? std::string(name) : m_where + "." + std::string(name);
    }
    void Wrong(std::string_view name, const Value& v, const char* expected) {
        Report(Where(name) + " should be " + expected + ", not " + Value::KindName(v.kind()));
    }
    void Unsupported(std::string_view name) { Report(Where(name) + " has a type the reader does not know"); }
    // Holds the list to 21 lines: twenty problems, then "and more", then silence.
    void Report(std::string text) {
        // A hostile file could make thousands; the first few tell the story.
        if (m_problems.size() < 20) m_problems.push_back(std::move(text));
        else if (m_problems.size() == 20) m_problems.push_back("and more");
    }

    const Value* m_obj;
    const Value* m_single = nullptr;
    std::string m_where;
    Problems& m_problems;
};

// Deep nesting would recurse through the parser's tree; refuse it before parsing.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    // Brackets inside a string are text and must not count. `escaped` skips the character after a
    // backslash, so \" does not end the string.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Sixteen open brackets are accepted; the seventeenth returns at once, without reading
            // the rest.
            if (++depth > AdLimits::kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Report's counterpart for the checks made after reading, on the same list. It can add a line up
// to the 21st; once Report has written "and more" the list is full and this adds nothing.
void Note(Problems& problems, std::string text) {
    if (problems.size() <= 20) problems.push_back(std::move(text));
}

// Mends one item in place and never removes it, so the index in a report matches the list. An
// address emptied here also keeps the item out of RandomCandidates for that store.
void CheckItem(AdItemMessage& item, size_t index, Problems& problems,
               const std::function<bool(std::string_view)>& openable) {
    const std::string where = "ADItemMessages[" + std::to_string(index) + "].";
    // The pairs hold pointers so that clear() reaches the item itself. An empty name is accepted
    // without a report.
    for (auto [name, text] : {std::pair<const char*, std::string*>{"TitleButtonTexNameEn", &item.TitleButtonTexNameEn},
                              {"TitleButtonTexNameCn", &item.TitleButtonTexNameCn},
                              {"BigAdTexNameEn", &item.BigAdTexNameEn},
                              {"BigAdTexNameCn", &item.BigAdTexNameCn}}) {
        if (!text->empty() && !IsSafePictureName(*text)) {
            Note(problems, where + name + " is not a plain picture name");
            text->clear();
        }
    }
    // A height of 3000 becomes 2048 and -5 becomes 0. AdView takes each height off its running
    // position, so a negative one would move the column back up over earlier items.
    for (auto [name, height] : {std::pair<const char*, int32_t*>{"BigAdTexHeightEn", &item.BigAdTexHeightEn},
                                {"BigAdTexHeightCn", &item.BigAdTexHeightCn}}) {
        if (*height < 0 || *height > AdLimits::kMaxHeight) {
            Note(problems, where + name + " of " + std::to_string(*height) + " is outside 0.." +
                               std::to_string(AdLimits::kMaxHeight));
            *height = std::clamp(*height, 0, AdLimits::kMaxHeight);
        }
    }
    // Without a predicate the addresses stay as read; calling an empty std::function would throw.
    if (!openable) return;
    for (auto [name, address] : {std::pair<const char*, std::string*>{"AppleAdd", &item.AppleAdd},
                                 {"GoogleAdd", &item.GoogleAdd},
                                 {"AmazonAdd", &item.AmazonAdd},
                                 {"HuaWeiAdd", &item.HuaWeiAdd}}) {
        if (!address->empty() && !openable(*address)) {
            Note(problems, where + name + " is not a store address the game opens");
            address->clear();
        }
    }
}

}  // namespace

bool IsSafePictureName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    // Only listed ASCII characters pass, whatever the locale. '/', '%', '?' and bytes above 127
    // fail, so a name cannot add a path segment, an escape or a query.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ' ';
    });
}

// Callers must look at `ok` first: when it is false `message` holds only defaults. When it is true
// `problems` may still have entries, and the message is usable with those values set aside.
AdConfigRead ReadAdConfig(std::string_view text, const std::function<bool(std::string_view)>& openable) {
    AdConfigRead out;
    if (text.size() > AdLimits::kMaxBytes) {
        out.error = "it is larger than " + std::to_string(AdLimits::kMaxBytes) + " bytes";
        return out;
    }
    if (NestsTooDeep(text)) {
        out.error = "it nests deeper than " + std::to_string(AdLimits::kMaxDepth) + " levels";
        return out;
    }
    Value root;
    std::string error;
    if (!ParseJson(text, root, &error)) {
        out.error = "it is not JSON (" + error + ")";
        return out;
    }
    if (!root.IsObject()) {
        out.error = std::string("its top is ") + Value::KindName(root.kind()) + ", not an object";
        return out;
    }
    // Set before filling, because from here on bad values only add problems and cannot fail the
    // read.
    out.ok = true;
    // The reader points into `root` but copies what it takes, so the message does not depend on
    // the tree after return.
    FeedReader reader(&root, "", out.problems);
    out.message.Reflect(reader);
    AdColor& c = out.message.BGColor;
    // 300 becomes 255 and -1 becomes 0, with one line for each bad part. AdView divides the parts
    // by 255 and so gets values from 0 to 1.
    for (int32_t* part : {&c.r, &c.g, &c.b, &c.a}) {
        if (*part < 0 || *part > 255) {
            Note(out.problems, "BGColor parts go from 0 to 255");
            *part = std::clamp(*part, 0, 255);
        }
    }
    for (size_t i = 0; i < out.message.ADItemMessages.size(); ++i)
        CheckItem(out.message.ADItemMessages[i], i, out.problems, openable);
    return out;
}

// Free and paid builds share a store. The return after the switch serves only a value outside the
// listed cases.
AdStore StoreOf(ExportType type) {
    switch (type) {
        case ExportType::GoogleFree:
        case ExportType::GooglePaid: return AdStore::Google;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid: return AdStore::Amazon;
        case ExportType::HuaWeiFree:
        case ExportType::HuaWeiPaid: return AdStore::HuaWei;
        case ExportType::ApplePay: return AdStore::Apple;
    }
    return AdStore::Google;
}

// The reference points into `item`, so it must not outlive it. An empty string means that the item
// has no address in that store.
const std::string& AddressOf(const AdItemMessage& item, AdStore store) {
    switch (store) {
        case AdStore::Google: return item.GoogleAdd;
        case AdStore::Amazon: return item.AmazonAdd;
        case AdStore::HuaWei: return item.HuaWeiAdd;
        case AdStore::Apple: return item.AppleAdd;
    }
    return item.GoogleAdd;
}

int32_t MaxNumOf(const AdMessage& message, AdStore store) {
    switch (store) {
        case AdStore::Google: return message.GoogleMaxNum;
        case AdStore::Amazon: return message.AmazonMaxNum;
        case AdStore::HuaWei: return message.HuaWeiMaxNum;
        case AdStore::Apple: return message.AppMaxNum;
    }
    // Zero makes ChooseRandomList return an empty list.
    return 0;
}

const std::vector<int32_t>& ListOf(const AdMessage& message, AdStore store) {
    switch (store) {
        case AdStore::Google: return message.GoogleList;
        case AdStore::Amazon: return message.AmazonList;
        case AdStore::HuaWei: return message.HuaWeiList;
        case AdStore::Apple: return message.AppleList;
    }
    return message.GoogleList;
}

// Goes item by item, so an app with two qualifying items appears twice in the result.
std::vector<int32_t> RandomCandidates(const AdMessage& message, AdStore store, int32_t ownId) {
    std::vector<int32_t> out;
    for (const AdItemMessage& item : message.ADItemMessages)
        if (item.RandomAd && !AddressOf(item, store).empty() && item.AppID != ownId) out.push_back(item.AppID);
    return out;
}

std::vector<int32_t> ChooseRandomList(std::vector<int32_t> candidates, int32_t maxNum,
                                      const std::function<int(int, int)>& range) {
    // This test also protects the cast below: a negative limit turned into size_t would be huge
    // and let every candidate through.
    if (maxNum <= 0) return {};
    // With five candidates and a limit of 3, two draws drop two of them. With fewer candidates
    // than the limit none is dropped, and the result is shorter than `maxNum`.
    while (candidates.size() > size_t(maxNum))
        candidates.erase(candidates.begin() + range(0, int(candidates.size())));
    // An empty list would leave `range` nothing to draw from, and the rotate would step past the
    // end.
    if (candidates.empty()) return candidates;
    // More moves than candidates shuffle no better; a huge number from the file must not stall.
    const int moves = std::min<int>(maxNum, int(candidates.size()) * 4);
    for (int i = 0; i < moves; ++i) {
        const auto it = candidates.begin() + range(0, int(candidates.size()));
        // Brings the drawn entry to the front and keeps the order of the others: drawing index 2
        // from A B C D gives C A B D. Drawing 0 changes nothing.
        std::rotate(candidates.begin(), it, it + 1);
    }
    return candidates;
}

// Looks at no more than two entries, so a list that starts with the own ID twice features no app,
// whatever follows.
std::optional<int32_t> FeaturedApp(const std::vector<int32_t>& list, int32_t ownId) {
    if (list.empty()) return std::nullopt;
    if (list[0] != ownId) return list[0];
    if (list.size() > 1 && list[1] != ownId) return list[1];
    return std::nullopt;
}

// The pointer goes into the message's vector and is stale once the message is replaced; don't keep
// it across a wait.
const AdItemMessage* FindItem(const AdMessage& message, int32_t appId) {
    for (const AdItemMessage& item : message.ADItemMessages)
        if (item.AppID == appId) return &item;
    return nullptr;
}

}  // namespace sr
