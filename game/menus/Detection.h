#pragma once
// Device-specific layout hooks. The platforms served today need no adjustment, so the
// model checks do nothing; Adapter keeps the offsets for the devices that will.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Detection : public Component {
public:
    enum class DeviceType : int32_t { None = 0, Home = 1, Ad = 2, AdClose = 3, Rate = 4 };

    DeviceType m_DeviceType = DeviceType::None;

    // Asked by buttons that may sit under a notch or a rounded corner; no-ops here.
    static void DetectionDeviceModel(Entity& go, DeviceType type);
    static void DetectionDeviceModel(const std::function<void()>& action);
    // Moves `go` to the fixed local x of its kind, keeping y and z.
    static void Adapter(Entity& go, DeviceType type);

    void Reflect(Fields& f) override;
};

}  // namespace sr

SR_ENUM_NAMES(sr::Detection::DeviceType, {0, "None"}, {1, "Home"}, {2, "Ad"}, {3, "AdClose"}, {4, "Rate"});
