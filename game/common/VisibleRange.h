#pragma once
// VisibleRange: a range box (an entity with a renderer, placed under its target) that keeps
// the target active only while the box is seen. At start the box moves under the scene's
// shared "Visible Root", so deactivating the target leaves the box reporting visibility.
// The box's name tells its last visibility: "( 0 0 )   name" seen, "( -  - )   name" not.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class VisibleRange : public Component {
public:
    // --- designer settings ---
    // Set (to anything) to switch the range's parent at start; empty switches nothing.
    Ref<Entity> _Target;

    // --- state ---
    std::string m_StartName;
    // Holder of every range of the scene; made by the first range, goes with the scene.
    inline static Ref<Entity> VisibleRoot;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void Reflect(Fields& f) override;

private:
    bool Seen() const;
    void ShowName();
    bool m_Started = false;
};

}  // namespace sr
