/*
 * Moves a clock through one state at a time and writes that state's curves onto the entity and its
 * children. Play, the default state and a "next" state all go through Enter, which finds the curve
 * targets and shows the first pose. Update then advances m_time, fires the events the step passed
 * over and ends with Sample. m_current points into the states held by m_controller, so it must be
 * cleared whenever the controller is replaced. An event handler may switch states in the middle of
 * an update, so m_current is compared again after events fire.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISprite.h"

namespace sr {

SR_COMPONENT(Animator);

void Animator::Reflect(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f.state("m_State", m_State);
}

// m_triedLoad makes a failed load count as done, so it is not repeated until the path changes.
// Update does not call this: a changed path takes effect at the next Play or data(), and drops the
// state that was playing.
bool Animator::EnsureLoaded() {
    if (m_loadedPath == controller && (m_controller || m_triedLoad)) return m_controller != nullptr;
    m_triedLoad = true;
    m_loadedPath = controller;
    m_current = nullptr;
    m_State.clear();
    m_controller = controller.empty() ? nullptr : AnimatorController::Load(controller);
    return m_controller != nullptr;
}

const AnimatorController* Animator::data() { return EnsureLoaded() ? m_controller.get() : nullptr; }

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    m_triedLoad = true;
    // Play below calls EnsureLoaded, which would load from the path and replace this controller if
    // the path were not marked as loaded.
    m_loadedPath = controller;
    m_controller = std::move(c);
    m_current = nullptr;
    m_State.clear();
    if (m_controller && !m_controller->defaultState.empty()) Play(m_controller->defaultState);
}

void Animator::Awake() {
    // A Play made before Awake has already set m_current and is not overridden by the default
    // state.
    if (EnsureLoaded() && !m_current && !m_controller->defaultState.empty()) Play(m_controller->defaultState);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureLoaded()) return false;
    const AnimatorState* st = m_controller->Find(state);
    if (!st) {
        Log::Warning("Animator on \"" + entity().name + "\": no state \"" + std::string(state) + "\" in \"" +
                     controller + "\"");
        return false;
    }
    // In a state of 0.8 seconds, a normalizedTime of 0.5 starts at 0.4. Events before that point
    // are skipped, not fired.
    Enter(*st, normalizedTime * st->duration);
    return true;
}

void Animator::Enter(const AnimatorState& st, float time) {
    m_current = &st;
    m_State = st.name;
    m_time = time;
    m_targets.clear();
    // -1 equals no key index, so the first Sample applies whichever text key is in force.
    m_shownText.assign(st.curves.size(), -1);
    std::erase_if(m_rest, [](const RestPose& r) { return !r.entity; });
    // An entity that is no longer where this animator last put it gets its present pose as the new
    // rest. This has to come before Sample, which adds the offsets to the rest pose.
    for (RestPose& r : m_rest) {
        Transform& t = r.entity->transform();
        if (t.localPosition() != r.wrotePosition || t.localEulerAngles() != r.wroteEuler || t.localScale() != r.wroteScale)
            r = {r.entity, t.localPosition(), t.localEulerAngles(), t.localScale(), t.localPosition(),
                 t.localEulerAngles(), t.localScale()};
    }
    for (const AnimatorCurve& c : st.curves) {
        Entity* e = c.path.empty() ? &entity() : entity().FindChild(c.path);
        if (!e) Log::Warning("Animator state \"" + st.name + "\": \"" + entity().name + "\" has no child \"" + c.path + "\"");
        // A missing child still takes a slot, because Sample uses one index for curves, m_targets
        // and m_shownText.
        m_targets.emplace_back(e);
    }
    if (Trace::Active()) Trace::Emit("animator", {{"entity", entity().name}, {"state", st.name}});
    Sample();
}

float Animator::normalizedTime() const {
    if (!m_current) return 0;
    return m_current->duration > 0 ? m_time / m_current->duration : 1.f;
}

// With closed set, an event exactly at the end of the range fires too. The end of a state that
// does not loop needs this, as no later step starts there.
void Animator::FireEvents(float from, float to, bool closed) {
    if (!m_current) return;
    const AnimatorState* st = m_current;
    // Half-open [from, to): an event on a step's boundary fires in the step that starts there.
    for (const AnimationEvent& ev : st->events) {
        if (ev.time < from || ev.time > to || (!closed && ev.time == to)) continue;
        SendAnimationEvent(entity(), ev.name, ev.text);
        if (m_current != st) return;  // a handler switched states
    }
}

void Animator::Update() {
    if (!m_current) return;
    const AnimatorState* st = m_current;
    float before = m_time;
    m_time += Time::deltaTime() * speed;
    float d = st->duration;
    if (d <= 0) {
        Sample();
        return;
    }
    if (st->loop) {
        // m_time keeps growing while looping, so the step is folded into one lap first. With d =
        // 0.8, going from 0.7 to 1.0 fires [0.7, 0.8) and then [0, 0.2).
        float a = std::fmod(before, d), b = a + (m_time - before);
        // The guard limits how many laps of events one very long frame can fire.
        for (int guard = 0; b >= d && m_current == st && guard < 8; ++guard) {
            FireEvents(a, d, false);
            a = 0;
            b -= d;
        }
        if (m_current == st) FireEvents(a, b, false);
    } else if (before < d) {
        // Runs only while the step began before the end, so the end events and the move to the
        // next state happen once.
        FireEvents(before, std::min(m_time, d), m_time >= d);
        if (m_current == st && m_time >= d && !st->next.empty()) {
            if (const AnimatorState* next = m_controller->Find(st->next)) {
                float over = m_time - d;
                Sample();  // the last frame of this state is shown before the next begins
                Enter(*next, 0);
                // The time left over carries on: a 0.5 second state that reaches 0.53 puts the
                // next one at 0.03, and its events from 0 up to there fire now.
                m_time = over;
                FireEvents(0, over, false);
            }
        }
    }
    if (m_current) Sample();
}

// The reference points into m_rest, so it holds only until the next call, which may add or erase
// entries.
Animator::RestPose& Animator::Rest(Entity& e) {
    for (RestPose& r : m_rest)
        if (r.entity.get() == &e) return r;
    std::erase_if(m_rest, [](const RestPose& r) { return !r.entity; });
    Transform& t = e.transform();
    m_rest.push_back({Ref<Entity>(e), t.localPosition(), t.localEulerAngles(), t.localScale(), t.localPosition(),
                      t.localEulerAngles(), t.localScale()});
    return m_rest.back();
}

void Animator::Sample() {
    const AnimatorState& st = *m_current;
    // At m_time 1.0 with a duration of 0.8, a looping state samples 0.2 and any other holds 0.8.
    float t = st.duration <= 0 ? 0 : (st.loop ? std::fmod(m_time, st.duration) : std::min(m_time, st.duration));
    for (size_t i = 0; i < st.curves.size(); ++i) {
        Entity* e = m_targets[i].get();
        if (!e) continue;
        const AnimatorCurve& c = st.curves[i];
        Transform& tr = e->transform();
        if (!c.textKeys.empty()) {
            int shown = -1;
            // Finds the last key at or before t, relying on keys sorted by time. Before the first
            // key the target is left as it is.
            for (size_t k = 0; k < c.textKeys.size() && c.textKeys[k].time <= t; ++k) shown = int(k);
            if (shown < 0 || shown == m_shownText[i]) continue;
            m_shownText[i] = shown;
            const std::string& text = c.textKeys[size_t(shown)].text;
            if (c.property == AnimatorCurve::Property::Active)
                e->SetActive(text == "true");
            else if (auto* sr = e->GetComponent<SpriteRenderer>())
                sr->SetSprite(text);
            else if (auto* ui = e->GetComponent<UISprite>())
                ui->SetSprite(text);
            continue;
        }
        if (c.keys.empty()) continue;
        float v[4] = {0, 0, 0, 1};
        SampleKeys(c.keys, t, v);
        RestPose* rest = c.relative ? &Rest(*e) : nullptr;
        switch (c.property) {
            case AnimatorCurve::Property::Position: {
                Vec3 p = tr.localPosition();
                // Keys with two numbers leave z alone: an absolute curve keeps the current z, a
                // relative one adds 0. A rest of (3, 2, 1) with key (0, 0.5) gives (3, 2.5, 1).
                Vec3 q{v[0], v[1], c.components > 2 ? v[2] : (rest ? 0.f : p.z)};
                tr.localPosition(rest ? rest->position + q : q);
                break;
            }
            case AnimatorCurve::Property::Rotation: {
                Vec3 r = tr.localEulerAngles();
                tr.localEulerAngles({r.x, r.y, rest ? rest->euler.z + v[0] : v[0]});
                break;
            }
            case AnimatorCurve::Property::Scale: {
                Vec3 s = tr.localScale();
                // Here the neutral z is 1, since a relative scale multiplies: a rest of (2, 2, 1)
                // with key (-1, 1) gives (-2, 2, 1).
                Vec3 q{v[0], v[1], c.components > 2 ? v[2] : (rest ? 1.f : s.z)};
                tr.localScale(rest ? Vec3::Scale(rest->scale, q) : q);
                break;
            }
            case AnimatorCurve::Property::Alpha:
                if (auto* r = e->GetComponent<Renderer>()) r->color.a = v[0];
                break;
            case AnimatorCurve::Property::Color:
                if (auto* r = e->GetComponent<Renderer>()) r->color = {v[0], v[1], v[2], v[3]};
                break;
            default: break;
        }
        if (rest) {
            // Remembered to tell this animator's moves from anyone else's (see Enter).
            rest->wrotePosition = tr.localPosition();
            rest->wroteEuler = tr.localEulerAngles();
            rest->wroteScale = tr.localScale();
        }
    }
}

}  // namespace sr
