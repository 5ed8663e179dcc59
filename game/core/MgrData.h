#pragma once
// The player's choices carried from scene to scene for the length of the process: the bus
// picked, its painted body, and the bus template for the next expedition. Never stored.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Document;
class Texture;

struct BusData {
    int32_t _ID = 0;
    BusData() = default;
    explicit BusData(int32_t id) : _ID(id) {}
    void Reflect(Fields& f) { f("_ID", _ID); }
};

class MgrData : public Component {
public:
    // The bus template "bus-" + ID, loaded just before an expedition; emptied once used.
    std::shared_ptr<const Document> _BusPre;
    BusData _Bus;
    // The painted body; empty until the builder has been left once.
    std::shared_ptr<Texture> _BusBodyTex;

    // `_Bus` is a setting too, so a run that starts past the bus selection can choose one
    // (--set MgrData._Bus={"_ID":3}).
    void Reflect(Fields& f) override { f("_Bus", _Bus); }
};

}  // namespace sr
