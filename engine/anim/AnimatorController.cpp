/*
 * Turns a controller's JSON into a table of states that animators share through a cache keyed by
 * resource path. Load finds and reads the file, FromValue builds the table, and just a non-null
 * result is cached. FromValue walks states, then their curves, keys and events; a faulty piece is
 * logged with its place and dropped while the rest goes on, so a controller that logged errors can
 * still be returned. Links between states are checked last, because a state may name one written
 * after it.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sr {

// The pointer aims into states, so it holds only while the controller lives and that vector is
// left alone. A caller that stores it must keep the shared_ptr too.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
// One row per property name the JSON may use. The two counts bound how many numbers a key must
// carry; a maximum of 0 sends the curve down the text-key path instead.
struct PropertyInfo {
    std::string_view name;
    AnimatorCurve::Property property;
    int minComponents, maxComponents;  // 0: text keys
};
constexpr PropertyInfo kProperties[] = {
    {"position", AnimatorCurve::Property::Position, 2, 3}, {"rotation", AnimatorCurve::Property::Rotation, 1, 1},
    {"scale", AnimatorCurve::Property::Scale, 2, 3},       {"alpha", AnimatorCurve::Property::Alpha, 1, 1},
    {"color", AnimatorCurve::Property::Color, 4, 4},       {"sprite", AnimatorCurve::Property::Sprite, 0, 0},
    {"active", AnimatorCurve::Property::Active, 0, 0},
};

ResourceCache<const AnimatorController>& Cache() {
    static ResourceCache<const AnimatorController> cache("animator controllers");
    return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromValue(const Value& root, const std::string& source) {
    auto err = [&](const std::string& where, const std::string& what) { Log::Error(source + ": " + where + ": " + what); };
    const Value* states = root.Find("states");
    // These are the only faults that reject the whole controller; anything deeper costs at most
    // the piece it sits in.
    if (!root.IsObject() || !states || !states->IsObject()) {
        err("top level", "an animator controller needs an object of \"states\"");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->source = source;
    for (const auto& [name, sv] : states->AsMembers()) {
        std::string where = "state \"" + name + "\"";
        if (!sv.IsObject()) {
            err(where, "must be an object");
            continue;
        }
        AnimatorState st;
        st.name = name;
        if (const Value* v = sv.Find("loop")) st.loop = v->AsBool();
        if (const Value* v = sv.Find("next"); v && v->IsString()) st.next = v->AsString();
        // Latest key or event time met so far in this state; it becomes the lower limit of the
        // duration below.
        float last = 0;
        if (const Value* curves = sv.Find("curves"); curves && curves->IsArray()) {
            for (const Value& cv : curves->AsArray()) {
                const Value* prop = cv.Find("property");
                const Value* keys = cv.Find("keys");
                const PropertyInfo* info = nullptr;
                if (prop && prop->IsString())
                    for (const auto& p : kProperties)
                        if (p.name == prop->AsString()) info = &p;
                // An unknown property drops the whole curve, since without its row there is no
                // telling how many values a key should hold.
                if (!info || !keys || !keys->IsArray()) {
                    std::string named = prop && prop->IsString() ? " (not \"" + prop->AsString() + "\")" : "";
                    err(where, "a curve needs a known \"property\"" + named + " and \"keys\"");
                    continue;
                }
                AnimatorCurve curve;
                curve.property = info->property;
                if (const Value* p = cv.Find("path"); p && p->IsString()) curve.path = p->AsString();
                if (const Value* rel = cv.Find("relative")) curve.relative = rel->AsBool();
                // Starts at the most the property takes and is lowered to the shortest key. A
                // position curve with one key of 3 numbers and one of 2 ends at 2, so z counts
                // only if every accepted key gives it.
                curve.components = info->maxComponents;
                for (const Value& k : keys->AsArray()) {
                    if (!k.IsArray() || k.Size() < 2 || !k[0].IsNumber()) {
                        err(where, "a key is [time, values..., curve?]");
                        continue;
                    }
                    float t = float(k[0].AsDouble());
                    last = std::max(last, t);
                    if (info->maxComponents == 0) {
                        // Booleans become the words "true" and "false", so sprite and active
                        // curves share one key type.
                        if (k[1].IsString())
                            curve.textKeys.push_back({t, k[1].AsString()});
                        else if (k[1].IsBool())
                            curve.textKeys.push_back({t, k[1].AsBool() ? "true" : "false"});
                        else
                            err(where, "\"" + std::string(info->name) + "\" keys hold a name or true/false");
                        continue;
                    }
                    CurveKey<4> key;
                    key.time = t;
                    int n = 0;
                    size_t i = 1;
                    // Takes numbers until something else turns up, which is then the ease. For
                    // [0.4, -1, 1, "easeInOut"] it stops at i = 3 with n = 2, and k[3] is read as
                    // the curve. The limit of 4 keeps within key.value.
                    for (; i < k.Size() && k[i].IsNumber() && n < 4; ++i) key.value[n++] = float(k[i].AsDouble());
                    if (n < info->minComponents || n > info->maxComponents) {
                        err(where, "\"" + std::string(info->name) + "\" keys need " + std::to_string(info->minComponents) +
                                       (info->minComponents != info->maxComponents ? " or " + std::to_string(info->maxComponents) : "") +
                                       " numbers");
                        continue;
                    }
                    curve.components = std::min(curve.components, n);
                    if (i < k.Size()) {
                        std::string e;
                        // An ease that cannot be read is logged, but the key stays, so its pose is
                        // not lost.
                        if (!Curve::FromValue(k[i], key.curve, &e)) err(where, e);
                    }
                    curve.keys.push_back(key);
                }
                // Keys may be written in any order. The stable sort keeps file order for keys at
                // the same time.
                std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
                std::stable_sort(curve.textKeys.begin(), curve.textKeys.end(),
                                 [](auto& a, auto& b) { return a.time < b.time; });
                st.curves.push_back(std::move(curve));
            }
        }
        if (const Value* events = sv.Find("events"); events && events->IsArray()) {
            for (const Value& e : events->AsArray()) {
                if (!e.IsArray() || e.Size() < 2 || !e[0].IsNumber() || !e[1].IsString()) {
                    err(where, "an event is [time, handler, text?]");
                    continue;
                }
                st.events.push_back({float(e[0].AsDouble()), e[1].AsString(),
                                     e.Size() > 2 && e[2].IsString() ? e[2].AsString() : ""});
                last = std::max(last, st.events.back().time);
            }
            std::stable_sort(st.events.begin(), st.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
        }
        const Value* d = sv.Find("duration");
        // A state never ends before its last key or event: a duration of 0.5 with a key at 0.8
        // gives 0.8, while 1 with the same key stays 1. Without a duration, the last time is used.
        st.duration = std::max(d && d->IsNumber() ? float(d->AsDouble()) : 0.f, last);
        c->states.push_back(std::move(st));
    }
    // Only reported: the unknown name stays in next, so whoever follows it must still handle a
    // null from Find. The same goes for defaultState below.
    for (const auto& s : c->states)
        if (!s.next.empty() && !c->Find(s.next)) err("state \"" + s.name + "\"", "next state \"" + s.next + "\" is not defined");
    if (const Value* d = root.Find("default"); d && d->IsString()) {
        c->defaultState = d->AsString();
        if (!c->Find(c->defaultState)) err("default", "state \"" + c->defaultState + "\" is not defined");
    }
    return c;
}

// Failures are not cached, so a later call tries the disk again and logs again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto hit = cache.Find(key); hit && *hit) return *hit;
    // An unsafe path leaves file empty without being looked up, and ends in the same "not found"
    // error as a missing one.
    std::string file = Resources::IsSafePath(path) ? Resources::Locate(path, {".json"}) : std::string();
    if (file.empty()) {
        Log::Error("Animator controller \"" + key + "\" not found under the resources");
        return nullptr;
    }
    Value root;
    std::string e;
    if (!ReadJsonFile(file, root, &e)) {
        Log::Error("Animator controller \"" + key + "\": " + e);
        return nullptr;
    }
    auto c = FromValue(root, key);
    if (c) cache.Put(key, c, Resources::FileSize(file));
    return c;
}

// Animators holding a shared_ptr from Load keep their controller alive whatever the cache drops.
void AnimatorController::ClearCache() { Cache().Clear(); }

}  // namespace sr
