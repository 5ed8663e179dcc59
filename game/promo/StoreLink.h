#pragma once
// The only way out of the app: every address the game opens (a store page, a rating page)
// is opened here, and only after a grown-up has passed the number gate.
#include <functional>
#include <string>

#include "game/core/CoreTypes.h"

namespace sr {

class StoreLink {
public:
    // Opens the gate; when it is passed, the address is opened through the system and then
    // `afterOpen` runs. Nothing opens while a gate is already up (a second tap is ignored).
    // False (logged) when no gate could be shown.
    static bool OpenBehindGate(std::string url, std::function<void()> afterOpen = {});
    // A gate is on screen.
    static bool GateIsOpen();

    // The rating page of the build, by store and edition (App settings).
    static std::string RateUrl(ExportType type);
    // The rating page the centred dialog opens: the free edition's for Amazon and HuaWei,
    // none ("") for Apple builds.
    static std::string CenterRateUrl(ExportType type);
};

}  // namespace sr
