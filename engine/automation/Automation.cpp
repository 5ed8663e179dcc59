// The automation system: timed input from --input, screenshots at --screenshot times and
// --watch trace lines. Runs before every other system in each phase.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/app/Engine.h"
#include "engine/automation/InputScript.h"
#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

namespace {

// Works through schedules made in Startup: each phase compares the unscaled clock with the next
// entry and acts once it is due.
class Automation final : public EngineSystem {
public:
    const char* name() const override { return "automation"; }
    int order() const override { return -100; }

    bool Startup() override {
        const EngineOptions& o = Engine::Get().options();
        // Startup clears all that an earlier run left, so a second start begins its schedules
        // afresh.
        m_input.clear();
        m_next = 0;
        if (!o.inputFile.empty()) LoadInput(o.inputFile);
        m_shots = o.screenshots;
        // BeginFrame looks only at the front, so the list must be in time order; the stable sort
        // keeps shots of equal time as they were given.
        std::stable_sort(m_shots.begin(), m_shots.end(), [](auto& a, auto& b) { return a.first < b.first; });
        m_watches.clear();
        for (const std::string& w : o.watches) {
            // Split at the first dot: "AudioSource.time" watches the field time of AudioSource,
            // and later dots stay in the field.
            size_t dot = w.find('.');
            m_watches.push_back({w.substr(0, dot), w.substr(dot + 1)});
        }
        m_seen.clear();
        m_lastEvery = 0;
        return true;
    }

    void PollEvents() override {
        double now = Time::unscaledTimeD();
        // The small slack absorbs rounding in a clock built from steps: ten steps of 0.1 add up to
        // just under 1, and an event at 1 would otherwise come a frame late. An entry not yet due
        // holds back those after it.
        while (m_next < m_input.size() && m_input[m_next].first <= now + 1e-9)
            Engine::Get().PushInput(m_input[m_next++].second);
    }

    void BeginFrame() override {
        double now = Time::unscaledTimeD();
        // One shot is handed over at a time; another that is due waits until the pending name has
        // been cleared.
        if (Engine::Get().pendingScreenshot.empty() && !m_shots.empty() && m_shots.front().first <= now + 1e-9) {
            Engine::Get().pendingScreenshot = m_shots.front().second;
            m_shots.erase(m_shots.begin());
        }
    }

    void EndFrame() override {
        if (m_watches.empty()) return;
        double now = Time::unscaledTimeD();
        double every = Engine::Get().options().watchEvery;
        // A watchEvery of 0 leaves only changes to report. With 0.5 and a last full report at 1.0,
        // the next comes at 1.5.
        bool all = every > 0 && now - m_lastEvery + 1e-9 >= every;
        // Counted from the actual time: a report at 1.52 puts the next at 2.02.
        if (all) m_lastEvery = now;
        Scene::Get().ForEachEntity([&](Entity& e) {
            for (auto& c : e.components()) {
                if (c->destroyed()) continue;
                for (const Watch& w : m_watches) {
                    if (c->TypeName() != w.type) continue;
                    std::string text;
                    if (!ReadField(*c, w.field, text)) continue;
                    // Index in the upper half, generation in the lower, so the same index with
                    // another generation counts as a new component and is reported afresh.
                    uint64_t key = (uint64_t(c->Id().index) << 32) | c->Id().generation;
                    auto& last = m_seen[w.type + "." + w.field][key];
                    // A value is reported when first seen, when it changes and at each full
                    // report.
                    if (!all && last.seen && last.value == text) continue;
                    last.seen = true;
                    last.value = text;
                    Emit(e, w, text);
                }
            }
        });
    }

private:
    struct Watch {
        std::string type, field;
    };
    struct Seen {
        // Tells a field not yet reported from one whose last value was empty.
        bool seen = false;
        std::string value;
    };

    void Emit(Entity& e, const Watch& w, const std::string& text) {
        float sx = -1, sy = -1;
        Vec3 p = e.transform().position();
        auto& toScreen = Engine::Get().worldToScreen;
        // The converter may be unset, so it is tested before the call; without a screen position
        // the trace line leaves out x and y.
        bool onScreen = toScreen && toScreen(p.x, p.y, p.z, e.layer, sx, sy);
        // World units to the hundredth: enough to see how far something went, steady in a trace.
        const double wx = std::round(double(p.x) * 100) / 100, wy = std::round(double(p.y) * 100) / 100;
        if (onScreen) {
            Trace::Emit("watch", {{"type", w.type}, {"entity", EntityPath(e)}, {"field", w.field}, {"value", text},
                                  {"x", double(std::lround(sx))}, {"y", double(std::lround(sy))}, {"wx", wx}, {"wy", wy}});
        } else {
            Trace::Emit("watch", {{"type", w.type}, {"entity", EntityPath(e)}, {"field", w.field}, {"value", text},
                                  {"wx", wx}, {"wy", wy}});
        }
    }

    void LoadInput(const std::string& path) {
        std::vector<std::string> problems;
        for (const TimedInput& input : ReadInputScript(path, problems)) m_input.emplace_back(input.t, input.event);
        // Problems are logged and do not stop the start; the events that were read are still
        // played.
        for (const std::string& p : problems) Log::Error(p);
    }

    std::vector<std::pair<double, InputEvent>> m_input;
    // Index of the next event to send; those before it have been pushed.
    size_t m_next = 0;
    std::vector<std::pair<double, std::string>> m_shots;
    std::vector<Watch> m_watches;
    // By "type.field", then by component key, so two watches on one component keep separate last
    // values.
    std::map<std::string, std::unordered_map<uint64_t, Seen>> m_seen;
    double m_lastEvery = 0;
};

}  // namespace

SR_ENGINE_SYSTEM(Automation);

}  // namespace sr
