/*
 * Turns animation events into calls on the audio manager. Start picks the renderer that visible()
 * later asks, and the handlers that depend on visibility pass through that check before they play
 * anything. Sounds go out at volume 1 and pitch 1.
 */
#include "game/core/AE_Audio.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(AE_Audio);

// Clips call the handlers by these names, so renaming one here breaks the clips that use it.
void AE_Audio::Reflect(Fields& f) {
    f.state("m_Sprite", m_Sprite);
    f.method("AE_DefaultPlayAudio", &AE_Audio::AE_DefaultPlayAudio);
    f.method("AE_DefaultMultPlayAudio", &AE_Audio::AE_DefaultMultPlayAudio);
    f.method("AE_PlayAudio", &AE_Audio::AE_PlayAudio);
    f.method("AE_MultPlayAudio", &AE_Audio::AE_MultPlayAudio);
    f.method("AE_PlayLoopAudio", &AE_Audio::AE_PlayLoopAudio);
    f.method("AE_StopAudio", &AE_Audio::AE_StopAudio);
    f.method("AE_PlayRandomAudio", &AE_Audio::AE_PlayRandomAudio);
}

void AE_Audio::Start() {
    // A sprite renderer when there is one; skeletons draw through their own renderer.
    Renderer* r = GetComponent<SpriteRenderer>();
    if (!r) r = GetComponent<Renderer>();
    m_Sprite = r;
}

// False without a renderer, and also before Start has chosen one, so the gated handlers then stay
// silent.
bool AE_Audio::visible() const {
    Renderer* r = m_Sprite.get();
    return r && r->isVisible();
}

// Play keeps one source per name, so repeating the event while it sounds adds nothing; MultPlay
// makes a new source each time and lets them overlap.
void AE_Audio::AE_DefaultPlayAudio(const std::string& audioName) { App::MgrAudio().Play(audioName, false, 1, 1); }
void AE_Audio::AE_DefaultMultPlayAudio(const std::string& audioName) { App::MgrAudio().MultPlay(audioName, 1, 1); }

void AE_Audio::AE_PlayAudio(const std::string& audioName) {
    if (visible()) AE_DefaultPlayAudio(audioName);
}

void AE_Audio::AE_MultPlayAudio(const std::string& audioName) {
    if (visible()) AE_DefaultMultPlayAudio(audioName);
}

void AE_Audio::AE_PlayLoopAudio(const std::string& audioName) { App::MgrAudio().Play(audioName, true, 1, 1); }
void AE_Audio::AE_StopAudio(const std::string& audioName) { App::MgrAudio().Stop(audioName); }

void AE_Audio::AE_PlayRandomAudio(const std::string& audioNames) {
    if (!visible()) return;
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "a  b" the starts are 0, 2 and 3, giving "a", an empty piece that is skipped, and "b";
    // start then becomes 5, past the size of 4, and the loop ends.
    while (start <= audioNames.size()) {
        size_t space = audioNames.find(' ', start);
        if (space == std::string::npos) space = audioNames.size();
        // Doubled spaces make empty pieces; they name no clip.
        if (space > start) pieces.push_back(audioNames.substr(start, space - start));
        start = space + 1;
    }
    if (pieces.empty()) return;
    App::MgrAudio().MultPlay(pieces[size_t(Random::Range(0, int(pieces.size())))], 1, 1);
}

}  // namespace sr
