/*
 * Turns a press of the back key into the action chosen by _BackType. Quitting and returning to the
 * title are asked for directly; EXP only puts up the ConfirmView panel, which handles the answer
 * itself.
 */
#include "game/menus/QuitApp.h"

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIRoot.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"
#include "game/menus/ConfirmView.h"

namespace sr {

SR_COMPONENT(QuitApp);

void QuitApp::Reflect(Fields& f) { f("_BackType", _BackType); }

void QuitApp::Update() {
    // One press per hold: a held key neither quits twice nor stacks panels or loads.
    if (!Input::GetBackKey()) return;
    switch (_BackType) {
        case BackType::Quit: Application::Quit(); break;
        case BackType::EXP: OpenConfirm(); break;
        case BackType::Defult:
        case BackType::Title: App::MgrLevel().Load("title", 0, LoadType::LoadingCacheStreamFadeAsync); break;
    }
}

void QuitApp::OpenConfirm() {
    // A second panel would stay up with the clock running again once the first was answered.
    if (Scene::Get().FindObjectOfType<ConfirmView>(true)) return;
    UIRoot* root = UIRoot::Find();
    // Either failure is logged and the game plays on, since the clock is stopped only by the
    // panel's own Start.
    if (!root) {
        Log::Error("QuitApp: the confirmation panel needs a UIRoot in the scene \"" +
                   Scene::Get().activeSceneName() + "\"");
        return;
    }
    auto doc = Resources::LoadTemplate("Confirm/ConfirmView");
    if (!doc) {
        Log::Error("QuitApp: the template \"Confirm/ConfirmView\" is missing");
        return;
    }
    UIRoot::AddChild(root->entity(), *doc);
}

}  // namespace sr
