#pragma once
// FishSwim: what both kinds of fish share: their size range and size, the facing, and the
// random step of a swim (signs X_Dir, Y_Dir of -1 or 1, lengths X, Y, the step m_v3). Turning
// round plays "Fish_Turn" on the fish's animator; 0.3 s later it faces right, mirrored, or left.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Animator;

class FishSwim : public Component {
public:
    enum class Direction : int32_t { Left = 0, Right = 1 };
    Direction m_Dir = Direction::Left;
    int32_t _ScaleMin, _ScaleMax;  // the size is 0.1 × an integer in [min, max)
    float m_RandomValue;           // the size
    Vec3 m_v3{};
    int32_t X_Dir = 1, Y_Dir = 1;
    float X = 0, Y = 0;

    Direction _Dir() const { return m_Dir; }
    void _Dir(Direction v);

    void Reflect(Fields& f) override;

protected:
    FishSwim(int32_t scaleMin, int32_t scaleMax, float size)
        : _ScaleMin(scaleMin), _ScaleMax(scaleMax), m_RandomValue(size) {}
    virtual Animator* TurnAnimator() const = 0;
    // Facing left at a size drawn from the range.
    void TakeSize();
    // New signs, then the lengths `length(0)` along x and `length(1)` along y, and their step.
    template <class Length>
    void DrawStep(Length length) {
        X_Dir = Sign();
        Y_Dir = Sign();
        X = length(0);
        Y = length(1);
        m_v3 = {X * float(X_Dir), Y * float(Y_Dir), 0};
    }
    static int Sign();  // -1 or 1
};

}  // namespace sr

SR_ENUM_NAMES(sr::FishSwim::Direction, {0, "Left"}, {1, "Right"});
