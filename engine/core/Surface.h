#pragma once
// A component that things can be set on (a level's road): documents ask it where its top lies
// when they place a template "onRoad". It must answer from its designer fields alone, since it
// is asked before anything in the document wakes.
#include <optional>

namespace sr {

class Surface {
public:
    // The world height of the top at world x; none where there is no surface (beyond the ends,
    // in a gap).
    virtual std::optional<float> SurfaceTop(float worldX) = 0;

protected:
    ~Surface() = default;
};

}  // namespace sr
