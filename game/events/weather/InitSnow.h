#pragma once
// InitSnow: a snowball (a pooled TestSnow instance of `_Snow`) falls from this entity 4 s
// after start and every 2 s after that, for as long as it lives.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class TestSnow;

class InitSnow : public Component {
public:
    std::string _Snow;
    std::vector<Ref<TestSnow>> _SnowList;
    bool m_isReturn = false;

    void Start() override;
    void Reflect(Fields& f) override;
    void InitSnowLoop();  // one ball; repeated by name
};

}  // namespace sr
