/*
 * Supplies the component and the shared list through which tests see the order of engine hooks.
 * Each hook appends its label and name, such as "a.Start", as it runs. The list is never emptied
 * here, so tests clear it themselves.
 */
#pragma once
// A component that records every hook it receives, for the lifecycle and routine tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr::test {

// Being an inline function, it gives every source file the same list.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public Component {
public:
    std::string label = "probe";
    int counter = 0;
    Ref<Entity> other;
    Ref<Probe> peer;
    std::vector<float> weights;
    void Reflect(Fields& f) override {
        f("label", label);
        f("other", other);
        f("peer", peer);
        f("weights", weights);
        // Registered as run-time state: a document that sets "counter" gets an error.
        f.state("counter", counter);
        f.method("Bump", &Probe::Bump);
    }
    void Bump() {
        ++counter;
        Calls().push_back(label + ".Bump");
    }
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override { Calls().push_back(label + ".Update"); }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

}  // namespace sr::test
