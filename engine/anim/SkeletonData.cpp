/*
 * Reads a skeleton's JSON into data that its instances share: bones, slots with their attachments,
 * and animations. Names are resolved to indices while reading, so bones must come before slots,
 * and both before animations. Imported animations are read ahead of the skeleton's own, which may
 * then replace them by name. Problems are logged through Reader and the faulty piece is skipped;
 * Load adds the path lookup and the cache around FromValue.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sr {

// Returns the first match, or -1, which a slot also uses to mean that nothing is shown.
int SlotData::FindAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return int(i);
    return -1;
}

// Besides serving callers, this resolves parents, slots and timelines during loading, when it sees
// only the bones accepted so far.
int SkeletonData::FindBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return int(i);
    return -1;
}

// Looks in the map that Index builds, so an animation added or renamed afterwards is not found
// until Index runs again. The pointer aims into animations and is lost if that vector reallocates.
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    auto it = m_animationIndex.find(std::string(n));
    return it == m_animationIndex.end() ? nullptr : &animations[it->second];
}

void SkeletonData::Index() {
    m_animationIndex.clear();
    // Positions are stored rather than pointers, so they stay right when the vector's storage
    // moves. If two animations had one name, the later would win.
    for (size_t i = 0; i < animations.size(); ++i) m_animationIndex[animations[i].name] = i;
}

namespace {

// Reports problems with the file and the place inside it, then lets loading go on.
struct Reader {
    // A reference, so the string must outlive the reader.
    const std::string& source;
    int errors = 0;
    void Error(const std::string& where, const std::string& what) {
        ++errors;
        Log::Error(source + ": " + where + ": " + what);
    }
};

// Demands exactly n numbers. On failure the first few may already have been written to out, so
// callers must use it only after true.
bool ReadNumbers(const Value* v, float* out, size_t n) {
    if (!v || !v->IsArray() || v->Size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!(*v)[i].IsNumber()) return false;
        out[i] = float((*v)[i].AsDouble());
    }
    return true;
}

float ReadFloat(const Value& obj, std::string_view key, float fallback) {
    const Value* v = obj.Find(key);
    return v && v->IsNumber() ? float(v->AsDouble()) : fallback;
}

Vec2 ReadVec2(const Value& obj, std::string_view key, Vec2 fallback) {
    float f[2];
    // f is uninitialised until ReadNumbers succeeds, hence the fallback for a missing, short or
    // non-numeric list.
    return ReadNumbers(obj.Find(key), f, 2) ? Vec2{f[0], f[1]} : fallback;
}

// [[time, v0 .. vN-1, curve?], ...] sorted by time.
template <int N>
bool ReadCurveKeys(const Value& v, std::vector<CurveKey<N>>& out, Reader& r, const std::string& where,
                   float scale = 1.f, float pivot = 0.f) {
    if (!v.IsArray()) {
        r.Error(where, "keys must be an array");
        return false;
    }
    for (const Value& k : v.AsArray()) {
        // With N = 2 a key has 3 elements, or 4 with an ease; any other size drops that key alone.
        if (!k.IsArray() || k.Size() < size_t(N + 1) || k.Size() > size_t(N + 2)) {
            r.Error(where, "a key is [time, " + std::to_string(N) + " values, curve?]");
            continue;
        }
        CurveKey<N> key;
        bool ok = k[0].IsNumber();
        key.time = ok ? float(k[0].AsDouble()) : 0;
        for (int i = 0; i < N && ok; ++i) {
            ok = k[size_t(i + 1)].IsNumber();
            // Scales the distance from the pivot, not the value itself. With scale 0.5, a rotation
            // of 10 about pivot 0 becomes 5, while a bone scale of 1.4 about pivot 1 becomes 1.2
            // and a neutral 1 stays 1.
            if (ok) key.value[i] = pivot + (float(k[size_t(i + 1)].AsDouble()) - pivot) * scale;
        }
        // The loop stops at the first non-number, leaving the key half filled, so it must not
        // reach the list.
        if (!ok) {
            r.Error(where, "key values must be numbers");
            continue;
        }
        if (k.Size() == size_t(N + 2)) {
            std::string err;
            // A bad ease is reported without losing the key.
            if (!Curve::FromValue(k[size_t(N + 1)], key.curve, &err)) r.Error(where, err);
        }
        out.push_back(key);
    }
    // LastKeyTime takes the back of each list as its latest key, which this sort makes true. Keys
    // at equal times keep their file order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}

// Needs every list sorted by time already. An animation without keys or events gives 0.
float LastKeyTime(const Animation& a) {
    float t = 0;
    for (const auto& b : a.bones) {
        if (!b.rotate.empty()) t = std::max(t, b.rotate.back().time);
        if (!b.translate.empty()) t = std::max(t, b.translate.back().time);
        if (!b.scale.empty()) t = std::max(t, b.scale.back().time);
    }
    for (const auto& s : a.slots) {
        if (!s.attachment.empty()) t = std::max(t, s.attachment.back().time);
        if (!s.color.empty()) t = std::max(t, s.color.back().time);
    }
    if (!a.events.empty()) t = std::max(t, a.events.back().time);
    return t;
}

// One animation against this rig. `imported` animations skip bones and slots the rig lacks
// without complaint: a shared set may move parts only some species have.
Animation ReadAnimation(const SkeletonData& d, const std::string& name, const Value& v, Reader& r, bool imported,
                        const std::map<std::string, float>& motionScale) {
    Animation a;
    a.name = name;
    std::string where = "animation \"" + name + "\"";
    if (!v.IsObject()) {
        r.Error(where, "must be an object");
        // The result still carries the name, with no timelines and zero duration, and the caller
        // adds it like any other.
        return a;
    }
    if (const Value* bones = v.Find("bones"); bones && bones->IsObject()) {
        for (const auto& [boneName, channels] : bones->AsMembers()) {
            int bone = d.FindBone(boneName);
            std::string w = where + " bone \"" + boneName + "\"";
            if (bone < 0) {
                if (!imported) r.Error(w, "no such bone");
                continue;
            }
            if (!channels.IsObject()) {
                r.Error(w, "must be an object of channels");
                continue;
            }
            // Motion scale adapts shared animations to this rig's proportions; the skeleton's own
            // animations keep k = 1.
            float k = 1.f;
            if (imported)
                if (auto it = motionScale.find(boneName); it != motionScale.end()) k = it->second;
            BoneTimeline t;
            t.bone = bone;
            for (const auto& [channel, keys] : channels.AsMembers()) {
                if (channel == "rotate")
                    ReadCurveKeys(keys, t.rotate, r, w + " rotate", k);
                else if (channel == "translate")
                    ReadCurveKeys(keys, t.translate, r, w + " translate", k);
                else if (channel == "scale")
                    ReadCurveKeys(keys, t.scale, r, w + " scale", k, 1.f);
                else
                    r.Error(w, "unknown channel \"" + channel + "\"");
            }
            a.bones.push_back(std::move(t));
        }
    }
    if (const Value* slots = v.Find("slots"); slots && slots->IsObject()) {
        for (const auto& [slotName, channels] : slots->AsMembers()) {
            int slot = d.FindSlot(slotName);
            std::string w = where + " slot \"" + slotName + "\"";
            if (slot < 0) {
                if (!imported) r.Error(w, "no such slot");
                continue;
            }
            SlotTimeline t;
            t.slot = slot;
            if (const Value* att = channels.Find("attachment")) {
                // Something other than an array counts as having no keys.
                for (const Value& k : att->IsArray() ? att->AsArray() : Value::Array{}) {
                    if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber() || !(k[1].IsNull() || k[1].IsString())) {
                        r.Error(w, "an attachment key is [time, name or null]");
                        continue;
                    }
                    // Starts at -1, which hides the slot; a null name leaves it so.
                    AttachmentKey key{float(k[0].AsDouble()), -1};
                    if (k[1].IsString()) {
                        key.attachment = d.slots[size_t(slot)].FindAttachment(k[1].AsString());
                        // An unknown name drops the key instead of keeping its -1, so the slot
                        // goes on showing what the key before it set rather than vanishing.
                        if (key.attachment < 0) {
                            r.Error(w, "no attachment \"" + k[1].AsString() + "\"");
                            continue;
                        }
                    }
                    t.attachment.push_back(key);
                }
                std::stable_sort(t.attachment.begin(), t.attachment.end(),
                                 [](const auto& x, const auto& y) { return x.time < y.time; });
            }
            if (const Value* col = channels.Find("color")) ReadCurveKeys(*col, t.color, r, w + " color");
            a.slots.push_back(std::move(t));
        }
    }
    if (const Value* events = v.Find("events"); events && events->IsArray()) {
        for (const Value& e : events->AsArray()) {
            if (!e.IsArray() || e.Size() < 2 || e.Size() > 3 || !e[0].IsNumber() || !e[1].IsString() ||
                (e.Size() == 3 && !e[2].IsString())) {
                r.Error(where, "an event is [time, handler, text?]");
                continue;
            }
            // A missing text becomes an empty string, so handlers get a text argument either way.
            a.events.push_back({float(e[0].AsDouble()), e[1].AsString(), e.Size() == 3 ? e[2].AsString() : ""});
        }
        std::stable_sort(a.events.begin(), a.events.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    }
    // The given duration can lengthen an animation but not cut it: 1 with a last key at 1.2 gives
    // 1.2, while 2 leaves a held tail of 0.8.
    a.duration = std::max(ReadFloat(v, "duration", 0.f), LastKeyTime(a));
    return a;
}

ResourceCache<const SkeletonData>& Cache() {
    static ResourceCache<const SkeletonData> cache("skeletons");
    return cache;
}

// Shared animation libraries by file: the seven dinosaurs import one, read once for all. Not a
// cache of its own: a library is part of the skeletons that import it and lives as long as one
// of them (so it is freed with them by the one unload).
std::shared_ptr<const Value> Import(const std::string& file, std::string& err) {
    // Weak pointers let the map find a library without keeping it alive; the owners are the
    // skeletons, through m_imports.
    static std::map<std::string, std::weak_ptr<const Value>, std::less<>> shared;
    if (auto it = shared.find(file); it != shared.end())
        if (auto lib = it->second.lock()) return lib;
    auto lib = std::make_shared<Value>();
    // Nothing is stored on failure, so the next skeleton that imports the file tries again.
    if (!ReadJsonFile(file, *lib, &err)) return nullptr;
    // Entries whose skeletons are all gone are cleared whenever a library is read, which keeps the
    // map from growing without end.
    std::erase_if(shared, [](const auto& kv) { return kv.second.expired(); });
    shared[file] = lib;
    return lib;
}

}  // namespace

// Null comes back only when the root is not an object, the bone list is missing or empty, or no
// bone in it could be used. Other faults leave a usable skeleton with parts left out.
std::shared_ptr<const SkeletonData> SkeletonData::FromValue(const Value& root, const std::string& source) {
    Reader r{source};
    if (!root.IsObject()) {
        r.Error("top level", "a skeleton is a JSON object");
        return nullptr;
    }
    auto d = std::make_shared<SkeletonData>();
    d->source = source;
    if (const Value* n = root.Find("name"); n && n->IsString()) d->name = n->AsString();
    // A negative mix time is raised to 0.
    d->defaultMix = std::max(0.f, ReadFloat(root, "mix", d->defaultMix));

    const Value* bones = root.Find("bones");
    if (!bones || !bones->IsArray() || bones->Size() == 0) {
        r.Error("bones", "a skeleton needs a list of bones");
        return nullptr;
    }
    for (const Value& b : bones->AsArray()) {
        const Value* n = b.Find("name");
        if (!b.IsObject() || !n || !n->IsString() || n->AsString().empty()) {
            r.Error("bones", "every bone needs a name");
            continue;
        }
        BoneData bd;
        bd.name = n->AsString();
        // The first definition wins, which keeps names unique, so a lookup by name can mean just
        // one bone.
        if (d->FindBone(bd.name) >= 0) {
            r.Error("bone \"" + bd.name + "\"", "defined twice");
            continue;
        }
        if (const Value* p = b.Find("parent"); p && p->IsString()) {
            bd.parent = d->FindBone(p->AsString());
            if (bd.parent < 0) {
                // Parents come first, so a loop in the hierarchy cannot be written.
                r.Error("bone \"" + bd.name + "\"", "parent \"" + p->AsString() + "\" is not defined before it");
                // Dropping a bone also drops the children that name it, since their own parent
                // lookup then fails, and likewise the slots attached to it.
                continue;
            }
        }
        bd.position = ReadVec2(b, "position", {});
        bd.rotation = ReadFloat(b, "rotation", 0);
        bd.scale = ReadVec2(b, "scale", {1, 1});
        // A bone's place in this list is the index that children, slots and timelines store, so
        // the order must not change afterwards. Parents standing first is what lets
        // Skeleton::UpdateWorldTransform work in a single pass.
        d->bones.push_back(std::move(bd));
    }
    if (d->bones.empty()) return nullptr;

    if (const Value* slots = root.Find("slots"); slots && slots->IsArray()) {
        for (const Value& s : slots->AsArray()) {
            const Value* n = s.Find("name");
            const Value* bone = s.Find("bone");
            if (!s.IsObject() || !n || !n->IsString() || !bone || !bone->IsString()) {
                r.Error("slots", "every slot needs a name and a bone");
                continue;
            }
            SlotData sd;
            sd.name = n->AsString();
            std::string w = "slot \"" + sd.name + "\"";
            sd.bone = d->FindBone(bone->AsString());
            if (sd.bone < 0) {
                r.Error(w, "no bone \"" + bone->AsString() + "\"");
                continue;
            }
            float c[4];
            // Without exactly four numbers the slot keeps its default colour.
            if (ReadNumbers(s.Find("color"), c, 4)) sd.color = {c[0], c[1], c[2], c[3]};
            if (const Value* atts = s.Find("attachments"); atts && atts->IsObject()) {
                for (const auto& [an, av] : atts->AsMembers()) {
                    const Value* sprite = av.Find("sprite");
                    if (!av.IsObject() || !sprite || !sprite->IsString()) {
                        r.Error(w + " attachment \"" + an + "\"", "needs a sprite");
                        continue;
                    }
                    AttachmentData ad;
                    ad.name = an;
                    ad.sprite = sprite->AsString();
                    ad.position = ReadVec2(av, "position", {});
                    ad.rotation = ReadFloat(av, "rotation", 0);
                    ad.scale = ReadVec2(av, "scale", {1, 1});
                    sd.attachments.push_back(std::move(ad));
                }
            }
            // Read after the attachments because the name is looked up among them. An unknown name
            // is logged and leaves the slot empty in the setup pose.
            if (const Value* a = s.Find("attachment"); a && a->IsString()) {
                sd.attachment = sd.FindAttachment(a->AsString());
                if (sd.attachment < 0) r.Error(w, "no attachment \"" + a->AsString() + "\"");
            }
            d->slots.push_back(std::move(sd));
        }
    }

    // Gathered before the imports, the only animations it applies to. Bones not listed move at
    // full scale.
    std::map<std::string, float> motionScale;
    if (const Value* ms = root.Find("motionScale"); ms && ms->IsObject())
        for (const auto& [bone, k] : ms->AsMembers())
            if (k.IsNumber()) motionScale[bone] = float(k.AsDouble());

    // A later animation takes the place of an earlier one with the same name, so names stay
    // unique. A later import therefore overrides an earlier one, and the skeleton's own version
    // overrides both.
    auto addAnimation = [&](Animation a) {
        for (auto& existing : d->animations)
            if (existing.name == a.name) {
                existing = std::move(a);
                return;
            }
        d->animations.push_back(std::move(a));
    };
    if (const Value* imports = root.Find("import"); imports && imports->IsArray()) {
        for (const Value& path : imports->AsArray()) {
            if (!path.IsString()) continue;
            std::string file = Resources::Locate(path.AsString(), {".json"});
            std::string err;
            // An empty file skips the read and leaves err empty, which is why the message below
            // chooses between "not found" and err.
            std::shared_ptr<const Value> lib = file.empty() ? nullptr : Import(file, err);
            if (!lib) {
                r.Error("import \"" + path.AsString() + "\"", file.empty() ? "not found" : err);
                continue;
            }
            // Holding the library here is what keeps the weak entry in Import alive for the next
            // skeleton that wants it.
            d->m_imports.push_back(lib);
            if (const Value* anims = lib->Find("animations"); anims && anims->IsObject())
                for (const auto& [an, av] : anims->AsMembers())
                    addAnimation(ReadAnimation(*d, an, av, r, true, motionScale));
        }
    }
    if (const Value* anims = root.Find("animations"); anims && anims->IsObject())
        for (const auto& [an, av] : anims->AsMembers()) addAnimation(ReadAnimation(*d, an, av, r, false, motionScale));
    // Must come after the last addAnimation; without it FindAnimation would find nothing.
    d->Index();
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    // A hit returns the shared instance, so skeletons loaded by the same path use one copy of the
    // data.
    if (auto hit = cache.Find(key); hit && *hit) return *hit;
    std::string file = Resources::IsSafePath(path) ? Resources::Locate(path, {".json"}) : std::string();
    if (file.empty()) {
        Log::Error("Skeleton \"" + key + "\" not found under the resources");
        return nullptr;
    }
    Value root;
    std::string err;
    if (!ReadJsonFile(file, root, &err)) {
        Log::Error("Skeleton \"" + key + "\": " + err);
        return nullptr;
    }
    auto d = FromValue(root, key);
    // Only a usable skeleton is stored, so a missing or broken file is read again on the next
    // call.
    if (d) cache.Put(key, d, Resources::FileSize(file));
    return d;
}

void SkeletonData::ClearCache() { Cache().Clear(); }

// Takes the part of each sprite name before its first slash: "fx/coin_a" gives "fx". Names with no
// slash, or starting with one, give nothing. The set removes repeats and makes the result sorted.
std::vector<std::string> SkeletonData::atlases() const {
    std::set<std::string, std::less<>> names;
    for (const SlotData& slot : slots)
        for (const AttachmentData& a : slot.attachments)
            if (size_t slash = a.sprite.find('/'); slash != std::string::npos && slash > 0)
                names.emplace(a.sprite.substr(0, slash));
    return {names.begin(), names.end()};
}

}  // namespace sr
