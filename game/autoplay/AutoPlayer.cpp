#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr::autoplay {

namespace {
[[maybe_unused]] const bool kOptions =
    RegisterGameOption({"--autoplay", false, "play the game as a child would (the demo player)"}) &&
    RegisterGameOption({"--autoplay-bus", true, "N  bus N (0-5): the demo player picks it (else one at random); a run started past the bus selection (--scene) drives it"}) &&
    RegisterGameOption({"--autoplay-exp", true, "NAME  the demo player picks that expedition (exp_meadow); else at random"}) &&
    RegisterGameOption({"--autoplay-answer", true, "yes|no  the demo player's answer to the back key's question"}) &&
    RegisterGameOption({"--autoplay-then-quit", false, "the game quits a second after the demo player is back at the title"});

constexpr int kFinger = 0;
}  // namespace

SR_ENGINE_SYSTEM(AutoPlayer);

bool AutoPlayer::PresetBus(EngineOptions& options, std::string& why) {
    const std::string* b = FindGameOption(options, "--autoplay-bus");
    if (!b) return true;
    const bool playing = FindGameOption(options, "--autoplay") != nullptr;
    char* end = nullptr;
    const long n = std::strtol(b->c_str(), &end, 10);
    if (b->empty() || !end || *end != 0 || n < 0 || n > 5) {
        if (playing) return true;  // the demo player says so at start-up and picks at random
        why = "--autoplay-bus expects a bus number from 0 to 5, not \"" + *b + "\"";
        return false;
    }
    static const char* const kBeforeTheChoice[] = {"splash", "logo", "title", "selectbus"};
    const bool beforeTheChoice = options.scene.empty() ||
        std::any_of(std::begin(kBeforeTheChoice), std::end(kBeforeTheChoice), [&](const char* s) { return options.scene == s; });
    if (beforeTheChoice) {
        if (playing) return true;  // the demo player taps that bus itself
        why = "--autoplay-bus without --autoplay sets the bus of a run that starts past the bus selection "
              "(--scene builder, select_exp or an expedition); this one starts at \"" +
              (options.scene.empty() ? std::string("splash") : options.scene) + "\", where the bus is picked by hand";
        return false;
    }
    for (const auto& set : options.sets)
        if (set.first == "MgrData._Bus") return true;
    options.sets.emplace_back("MgrData._Bus", "{\"_ID\":" + std::to_string(n) + "}");
    return true;
}

double AutoPlayer::Now() { return Time::unscaledTimeD(); }

bool AutoPlayer::Startup() {
    const EngineOptions& o = Engine::Get().options();
    m_on = FindGameOption(o, "--autoplay") != nullptr;
    m_gestures.clear();
    m_holding = m_done = m_sawVictory = m_stickered = m_modeTapped = false;
    m_place = Place::Unknown;
    m_strokes = m_drags = 0;
    m_lastProgress = m_placeSince = Now();
    m_lastAct = m_lastStuck = m_lastLook = -100;
    m_rng.seed(uint32_t(o.seeded ? o.seed : 0) * 2654435761u + 17u);
    m_bus = -1;
    if (const std::string* b = FindGameOption(o, "--autoplay-bus")) {
        char* end = nullptr;
        long n = std::strtol(b->c_str(), &end, 10);
        if (end && *end == 0 && n >= 0 && n <= 9) m_bus = int(n);
        else Log::Warning("autoplay: --autoplay-bus expects a bus number, not \"" + *b + "\"; picking at random");
    }
    if (m_bus < 0) m_bus = int(m_rng() % 6);
    m_exp.clear();
    if (const std::string* e = FindGameOption(o, "--autoplay-exp")) m_exp = *e;
    if (const std::string* a = FindGameOption(o, "--autoplay-answer")) m_answer = *a == "yes" ? "yes" : "no";
    m_quitWhenDone = FindGameOption(o, "--autoplay-then-quit") != nullptr;
    m_doneAt = -1;
    if (m_on) Step("start", {{"bus", m_bus}, {"exp", m_exp.empty() ? std::string("random") : m_exp}});
    return true;
}

void AutoPlayer::Step(const std::string& what, std::initializer_list<TraceField> extra) {
    std::vector<TraceField> fields{{"step", what}, {"place", PlaceName(m_place)}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    // Trace::Emit takes an initializer list; a step has at most a few fields.
    switch (fields.size()) {
        case 2: Trace::Emit("autoplay", {fields[0], fields[1]}); break;
        case 3: Trace::Emit("autoplay", {fields[0], fields[1], fields[2]}); break;
        case 4: Trace::Emit("autoplay", {fields[0], fields[1], fields[2], fields[3]}); break;
        default: Trace::Emit("autoplay", {fields[0], fields[1], fields[2], fields[3], fields[4]}); break;
    }
    m_lastAct = Now();
    Progress();
}

void AutoPlayer::Tap(Vec2 at) {
    double t = Now();
    m_gestures.push_back({t, InputEvent::Type::Down, at});
    m_gestures.push_back({t + 0.1, InputEvent::Type::Up, at});
}

void AutoPlayer::Drag(Vec2 from, Vec2 to, double seconds) {
    double t = Now();
    m_gestures.push_back({t, InputEvent::Type::Down, from});
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        float k = float(i) / steps;
        m_gestures.push_back({t + 0.15 + seconds * k, InputEvent::Type::Move, from + (to - from) * k});
    }
    m_gestures.push_back({t + 0.25 + seconds, InputEvent::Type::Up, to});
}

void AutoPlayer::Hold(Vec2 at) {
    m_holding = true;
    m_holdAt = at;
    m_gestures.push_back({Now(), InputEvent::Type::Down, at});
}

void AutoPlayer::Lift() {
    if (!m_holding) return;
    m_holding = false;
    m_gestures.push_back({Now(), InputEvent::Type::Up, m_holdAt});
}

void AutoPlayer::PollEvents() {
    if (!m_on) return;
    const double now = Now();
    // Queued finger movements first: they are what the hand is doing.
    while (!m_gestures.empty() && m_gestures.front().at <= now + 1e-9) {
        const Gesture g = m_gestures.front();
        m_gestures.erase(m_gestures.begin());
        if (g.type == InputEvent::Type::Down) ScreenView::Down(kFinger, g.pos);
        else if (g.type == InputEvent::Type::Move) ScreenView::Move(kFinger, g.pos);
        else ScreenView::Up(kFinger, g.pos);
    }
    if (m_done) {
        // A run that only wanted the way through ends here, rather than idling on the title.
        if (m_quitWhenDone && now - m_doneAt >= 1) Engine::Get().Quit(0);
        return;
    }
    // A child glances at the screen a few times a second, not every frame.
    if (now - m_lastLook < kLookEvery - 1e-9) return;
    m_lastLook = now;
    Sight s = Look();
    // A glance that recognises nothing (a fade, a frame between scenes) changes nothing; only
    // a second and a half of it does. Nor does the player act on it: the place it keeps has
    // none of its pictures in this sight (no bus, no buttons).
    const bool recognised = s.place != Place::Unknown;
    if (!recognised && m_place != Place::Unknown) {
        if (m_unknownSince < 0) m_unknownSince = now;
        if (now - m_unknownSince < 1.5) s.place = m_place;
    } else {
        m_unknownSince = -1;
    }
    if (s.place != m_place) {
        if (s.place == Place::Title && m_sawVictory) {
            m_place = s.place;
            m_done = true;
            m_doneAt = now;
            Lift();
            Step("done");
            return;
        }
        m_place = s.place;
        m_placeSince = now;
        m_drags = 0;
        if (s.place != Place::Unknown) Step("see");
    }
    WatchScroll(s);
    if (recognised && !Busy()) {
        switch (s.place) {
            case Place::Title: Title(s); break;
            case Place::BusSelection: BusSelection(s); break;
            case Place::Builder: Builder(s); break;
            case Place::ExpeditionSelection: ExpeditionSelection(s); break;
            case Place::Driving: Driving(s); break;
            case Place::Station: Station(s); break;
            case Place::Confirm: Confirm(s); break;
            case Place::RatePrompt:
                // A child cannot rate; it waits a moment and taps "later".
                if (Now() - m_placeSince > 1.5 && Now() - m_lastAct > 2) {
                    Tap(s.later->centre());
                    Step("tap later");
                }
                break;
            case Place::Victory:
                m_sawVictory = true;
                Lift();
                Progress();  // the show plays by itself
                break;
            case Place::Unknown: break;
        }
    }
    if (now - m_lastProgress > kStuckAfter && now - m_lastStuck > kStuckAfter) {
        m_lastStuck = now;
        Trace::Emit("autoplay", {{"step", "stuck"}, {"place", PlaceName(m_place)}, {"seconds", kStuckAfter}});
        Log::Warning(std::string("autoplay: stuck for 20 s at the ") + PlaceName(m_place));
    }
}

// The view scrolling (the road's pieces moving across the screen) is progress while driving.
void AutoPlayer::WatchScroll(const Sight& s) {
    std::vector<std::pair<std::string, float>> now;
    for (const SeenPicture* p : s.scenery) now.push_back({p->entity, p->origin.x});
    for (const auto& [name, x] : now)
        for (const auto& [was, wx] : m_lastScenery)
            if (was == name) {
                m_scrolled += std::abs(x - wx);
                break;
            }
    m_lastScenery = std::move(now);
    if (m_scrolled > 150) {
        m_scrolled = 0;
        m_lastScroll = Now();
        Progress();
    }
}

void AutoPlayer::Title(const Sight& s) {
    // Play wakes up a few seconds after the title appears: tap until the scene moves on.
    if (s.play && Now() - m_lastAct > 1.5 && Now() - m_placeSince > 1) {
        Tap(s.play->centre());
        Step("tap play");
    }
}

void AutoPlayer::BusSelection(const Sight& s) {
    if (Now() - m_placeSince < 1.5 || Now() - m_lastAct < 3) return;
    const SeenPicture* pick = nullptr;
    for (const auto& [n, p] : s.buses)
        if (n == m_bus) pick = p;
    const Vec2 screen = ScreenView::size();
    if (pick && pick->centre().x > 40 && pick->centre().x < screen.x - 40) {
        Tap(pick->centre());
        Step("tap bus", {{"bus", m_bus}});
        return;
    }
    // The bus is off screen: swipe the row the way it lies.
    float dir = 1;
    if (pick) dir = pick->centre().x < screen.x / 2 ? 1.f : -1.f;
    else if (!s.buses.empty()) {
        int lowest = 9;
        for (const auto& b : s.buses) lowest = std::min(lowest, b.first);
        dir = m_bus < lowest ? 1.f : -1.f;
    }
    Vec2 mid{screen.x / 2, screen.y * 0.65f};
    Drag(mid, mid + Vec2{dir * screen.x * 0.3f, 0}, 0.5);
    Step("swipe buses", {{"bus", m_bus}});
}

void AutoPlayer::Builder(const Sight& s) {
    if (Now() - m_placeSince < 1.5 || Now() - m_lastAct < 0.8) return;
    const Vec2 screen = ScreenView::size();
    if (m_strokes < 3) {
        Vec2 c = s.canvas ? s.canvas->centre() : Vec2{screen.x / 2, screen.y / 2};
        float w = s.canvas ? s.canvas->width() * 0.3f : screen.x * 0.15f;
        std::uniform_real_distribution<float> d(-0.3f, 0.3f);
        Drag(c + Vec2{-w, w * d(m_rng)}, c + Vec2{w, w * d(m_rng)}, 0.6);
        Step("paint", {{"stroke", ++m_strokes}});
        return;
    }
    if (!m_stickered && s.sticker) {
        Vec2 c = s.canvas ? s.canvas->centre() : Vec2{screen.x / 2, screen.y / 2};
        Drag(s.sticker->centre(), c, 0.7);
        m_stickered = true;
        Step("sticker");
        return;
    }
    // The stickers are on the other side: the arrow goes there.
    if (!m_stickered && !s.sticker && s.modeRight && !m_modeTapped) {
        Tap(s.modeRight->centre());
        m_modeTapped = true;
        Step("tap stickers");
        return;
    }
    if (!m_stickered && m_modeTapped && Now() - m_lastAct < 3) return;  // the board is sliding in
    if (s.next && Now() - m_lastAct > 2) {
        Tap(s.next->centre());
        Step("tap next");
    }
}

void AutoPlayer::ExpeditionSelection(const Sight& s) {
    if (Now() - m_lastAct < 3) return;
    std::vector<const Sight::ExpButton*> ready;
    for (const auto& b : s.expeditions)
        if (b.dino) ready.push_back(&b);
    if (ready.empty()) return;
    const Sight::ExpButton* pick = nullptr;
    if (!m_exp.empty()) {
        for (const auto* b : ready)
            if ("exp_" + b->name == m_exp || b->name == m_exp) pick = b;
        if (!pick) return;  // not on screen (yet); the stuck watch says so if it never comes
    } else {
        std::sort(ready.begin(), ready.end(), [](auto* a, auto* b) { return a->name < b->name; });
        pick = ready[m_rng() % ready.size()];
        m_exp = "exp_" + pick->name;
    }
    Tap(pick->dino->centre());
    Step("tap expedition", {{"exp", "exp_" + pick->name}});
}

void AutoPlayer::Driving(const Sight& s) {
    const Vec2 screen = ScreenView::size();
    // A child's finger: well to the right of the bus, on the road's height, clear of the edges.
    Vec2 at{std::min(s.bus->x + s.busHalfWidth + screen.x * 0.18f, screen.x - 60), std::clamp(s.bus->y, screen.y * 0.3f, screen.y - 60)};
    // The bus heard nothing (it was still busy when the finger landed): lift and press again,
    // as a child does.
    if (m_holding && Now() - std::max(m_lastScroll, m_lastAct) > 2.5) {
        Lift();
        Step("lift");
        return;
    }
    if (!m_holding) {
        if (Now() - m_lastAct < 0.6) return;
        Hold(at);
        Step("hold right", {{"x", double(std::lround(at.x))}, {"y", double(std::lround(at.y))}});
    }
}

void AutoPlayer::Station(const Sight& s) {
    if (m_holding) {
        Lift();
        Step("lift");
        return;
    }
    if (Now() - m_lastAct < 1.6) return;
    if (!s.waiting.empty() && s.bus && m_drags < 6) {
        const SeenPicture* d = s.waiting[m_rng() % s.waiting.size()];
        // Each drop over another part of the bus, as a child tries one window after another.
        static constexpr float kAcross[] = {-0.5f, 0.5f, 0.f, -0.25f, 0.25f, 0.f};
        Vec2 to = *s.bus + Vec2{kAcross[m_drags % 6] * s.busHalfWidth, 0};
        Drag(d->centre(), to, 0.6);
        ++m_drags;
        Step("drag dinosaur", {{"drag", m_drags}, {"x", double(std::lround(d->centre().x))}, {"y", double(std::lround(d->centre().y))}});
        return;
    }
    if (s.exit && Now() - m_lastAct > 2) {
        Tap(ClearSpot(*s.exit, s.dinos));
        Step("tap exit");
    }
}

void AutoPlayer::Confirm(const Sight& s) {
    if (m_holding) Lift();
    if (Now() - m_placeSince < 1 || Now() - m_lastAct < 2) return;
    const SeenPicture* answer = m_answer == "yes" ? s.yes : s.no;
    if (!answer) return;
    Tap(answer->centre());
    Step(m_answer == "yes" ? "answer yes" : "answer no");
}

}  // namespace sr::autoplay
