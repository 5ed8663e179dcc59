#pragma once
// OceanRain: while the bus ("Bus") is inside this entity's trigger, a ball falls every 0.5 s
// from one of seven spots 4 units apart, the templates of `_Oceans` taken in turn. A ball
// returns to the pool by deactivating itself when it is done.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class OceanRain : public Component {
public:
    std::vector<std::string> _Oceans;
    int32_t m = 0;  // the next template
    bool m_isInstance = false;
    std::vector<Ref<Entity>> m_OceanList;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
    void Rain();  // one ball; repeated by name
};

}  // namespace sr
