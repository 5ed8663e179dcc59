/*
 * Plays five sounds in turn, lowers the brand mark and asks for the logo scene, all in one
 * coroutine begun by Start. The waits add up: 3.6 s of jingle and 0.5 s for the mark, so the load
 * is asked for at about 4.1 s.
 */
#include "game/menus/SplashScreen.h"

#include "engine/tween/TweenPosition.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"

namespace sr {

SR_COMPONENT(SplashScreen);

void SplashScreen::Reflect(Fields& f) { f("BrandLogo", BrandLogo); }

void SplashScreen::Start() { StartRoutine(IE_Splash()); }

Routine SplashScreen::IE_Splash() {
    struct Beat {
        const char* clip;
        float wait;
    };
    static constexpr Beat kJingle[] = {
        {"corvimal_idea", 0.7f}, {"corvimal_aha", 0.6f}, {"corvimal_water", 0.5f},
        {"corvimal_new_brand", 1.5f}, {"corvimal_end", 0.3f},
    };
    for (const Beat& b : kJingle) {
        App::MgrAudio().Play(b.clip, false, 1, 1);
        co_await WaitForSeconds(b.wait);
    }
    if (BrandLogo) {
        Vec3 p = BrandLogo->transform().localPosition();
        // Relative to where the mark stands: a y of 40 ends at 25.
        TweenPosition::Begin(*BrandLogo, 0.5f, {p.x, p.y - 15.f, p.z});
    }
    co_await WaitForSeconds(0.5f);
    App::MgrLevel().Load("logo", 0.1f, LoadType::StreamAsync);
}

}  // namespace sr
