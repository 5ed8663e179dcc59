/*
 * Puts a number gate in front of each link it opens and picks the rating address for a build.
 * OpenBehindGate refuses while another gate is up or when the address is empty; otherwise it hands
 * the gate an action that opens the address and then calls the caller's follow-up.
 */
#include "game/promo/StoreLink.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/promo/NumLockView.h"

namespace sr {

bool StoreLink::GateIsOpen() {
    // A gate already being destroyed does not count, so a tap right after closing can open a new
    // one.
    for (NumLockView* v : Scene::Get().FindObjectsOfType<NumLockView>())
        if (!v->entity().destroying()) return true;
    return false;
}

bool StoreLink::OpenBehindGate(std::string url, std::function<void()> afterOpen) {
    if (GateIsOpen()) return false;
    // Tested before the gate is made, so nobody solves a sum for nothing; CenterRateUrl gives an
    // empty address for ApplePay.
    if (url.empty()) {
        Log::Warning("StoreLink: there is no address to open for this build");
        return false;
    }
    // The address is captured by copy because the action runs long after this call has returned.
    Entity* gate = App::MgrPrefab().CreateNumLockView([url, afterOpen = std::move(afterOpen)] {
        Application::OpenURL(url);
        if (afterOpen) afterOpen();
    });
    return gate != nullptr;
}

std::string StoreLink::RateUrl(ExportType type) {
    const App& app = App::MgrConfig();
    switch (type) {
        case ExportType::GoogleFree: return app._RateUrlGoogleFree;
        case ExportType::GooglePaid: return app._RateUrlGooglePaid;
        case ExportType::AmazonFree: return app._RateUrlAmazonFree;
        case ExportType::AmazonPaid: return app._RateUrlAmazonPaid;
        case ExportType::HuaWeiFree: return app._RateUrlHuaWeiFree;
        case ExportType::HuaWeiPaid: return app._RateUrlHuaWeiPaid;
        case ExportType::ApplePay: return app._RateUrlApplePay;
    }
    return {};
}

std::string StoreLink::CenterRateUrl(ExportType type) {
    const App& app = App::MgrConfig();
    switch (type) {
        case ExportType::GoogleFree: return app._RateUrlGoogleFree;
        case ExportType::GooglePaid: return app._RateUrlGooglePaid;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid: return app._RateUrlAmazonFree;
        case ExportType::HuaWeiFree:
        case ExportType::HuaWeiPaid: return app._RateUrlHuaWeiFree;
        case ExportType::ApplePay: return {};
    }
    return {};
}

}  // namespace sr
