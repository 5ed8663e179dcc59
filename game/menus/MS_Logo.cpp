#include "game/menus/MS_Logo.h"

#include "engine/physics/Collider2D.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(MS_Logo);

void MS_Logo::Reflect(Fields& f) {
    f("_EnglishLogo", _EnglishLogo);
    f("_ChineseLogo", _ChineseLogo);
}

void MS_Logo::Start() {
    // Without a Chinese logo in the scene the English one stays for everyone.
    const bool chinese = _ChineseLogo && DeviceLanguage::PrefersChinese();
    if (_ChineseLogo) _ChineseLogo->SetActive(chinese);
    if (_EnglishLogo) _EnglishLogo->SetActive(!chinese);
    App::MgrAudio().Play("cartoon_appear_whoosh_1", false, 1, 1);
    struct Cue {
        float at;
        const char* clip;
    };
    static constexpr Cue kCues[] = {{0.1f, "truck_select"}, {0.9f, "car_jump"}, {2.0f, "truck_off"}};
    for (const Cue& c : kCues) {
        std::string clip = c.clip;
        App::MgrTool().YieldMethod(entity(), c.at, [clip] { App::MgrAudio().Play(clip, false, 1, 1); });
    }
    // MgrTool's delays die with the scene change, so a tap before 4 s cancels this one.
    App::MgrTool().YieldMethod(entity(), 4.0f, [] { App::MgrLevel().Load("title", 0, LoadType::StreamAsync); });
}

void MS_Logo::OnClick() {
    App::MgrLevel().Load("title", 0, LoadType::StreamAsync);
    // With the collider off, further taps cannot ask for the title again.
    if (Collider2D* c = GetComponent<Collider2D>()) c->enabled(false);
}

}  // namespace sr
