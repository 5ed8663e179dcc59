#pragma once
// MeshFilter: the mesh an entity displays (read by its MeshRenderer and 3D collision shape).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace sr {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> sharedMesh() const { return mesh; }
};

}  // namespace sr
