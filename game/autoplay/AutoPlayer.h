#pragma once
// The demo player (--autoplay): plays the game as a small child would, from whatever scene it
// starts in. It looks at the screen (Sight) and answers with a finger through the input layer:
// taps play, picks a bus (--autoplay-bus N, else one at random from the seed), paints a few
// strokes and a sticker in the builder, picks an expedition (--autoplay-exp NAME, else at
// random), holds a finger right of the bus, at stations drags the waiting dinosaurs onto the
// bus and taps the exit button, and lets the finish play out. A grown-up's answer on the back
// key's question is --autoplay-answer yes|no (default no: carry on); --autoplay-then-quit ends
// the run once it is back at the title.
//
// Every step is an "autoplay" trace line; 20 s without progress is said in the trace and the
// log. It never calls into the game.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Trace.h"
#include "game/autoplay/Sight.h"

namespace sr::autoplay {

class AutoPlayer final : public EngineSystem {
public:
    const char* name() const override { return "autoplay"; }
    int order() const override { return -50; }  // after scripted input, before the window's
    bool Startup() override;
    void PollEvents() override;

    // Before the engine starts: a run started past the bus selection (--scene) with
    // --autoplay-bus N, played by the demo player or by hand, has no bus to pick, so the game
    // is handed bus N as if it had been picked (the MgrData._Bus setting, unless the command
    // line sets it itself). False, with why, when the option can do nothing: without
    // --autoplay, a bad number or a run that starts before the bus is picked.
    static bool PresetBus(EngineOptions& options, std::string& why);

    static constexpr double kStuckAfter = 20;
    static constexpr double kLookEvery = 0.1;  // seconds between glances

private:
    struct Gesture {  // a queued finger movement: (time from now, kind, position)
        double at;
        InputEvent::Type type;
        Vec2 pos;
    };
    void Step(const std::string& what, std::initializer_list<TraceField> extra = {});
    void Progress() { m_lastProgress = Now(); }
    static double Now();
    void Tap(Vec2 at);
    void Drag(Vec2 from, Vec2 to, double seconds);
    void Hold(Vec2 at);
    void Lift();
    bool Busy() const { return !m_gestures.empty(); }

    void Title(const Sight& s);
    void BusSelection(const Sight& s);
    void Builder(const Sight& s);
    void ExpeditionSelection(const Sight& s);
    void Driving(const Sight& s);
    void Station(const Sight& s);
    void Confirm(const Sight& s);
    void WatchScroll(const Sight& s);

    bool m_on = false;
    int m_bus = -1;
    std::string m_exp, m_answer = "no";
    std::mt19937 m_rng;
    std::vector<Gesture> m_gestures;
    bool m_holding = false;
    Vec2 m_holdAt{};
    Place m_place = Place::Unknown;
    double m_unknownSince = -1, m_lastScroll = -100, m_lastLook = -100;
    double m_placeSince = 0, m_lastAct = -100, m_lastProgress = 0, m_lastStuck = -100;
    int m_strokes = 0, m_drags = 0;
    bool m_stickered = false, m_modeTapped = false, m_sawVictory = false, m_done = false;
    bool m_quitWhenDone = false;
    double m_doneAt = -1;
    std::vector<std::pair<std::string, float>> m_lastScenery;  // entity, screen x
    float m_scrolled = 0;
};

}  // namespace sr::autoplay
