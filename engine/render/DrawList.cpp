/*
 * Makes room in the frame's shared arrays, opening a new batch when texture, blend mode or pass
 * changes.
 */
#include "engine/render/DrawList.h"

namespace sr {

int DrawList::Reserve(Texture* texture, BlendMode blend, int vertexCount, int indexCount) {
    int pass = passes.empty() ? 0 : int(passes.size()) - 1;
    if (batches.empty() || batches.back().texture != texture || batches.back().blend != blend || batches.back().pass != pass)
        batches.push_back({texture, blend, int(indices.size()), 0, pass});
    // Only counted here: the caller must append exactly this many indices before the next call, as
    // new batches start at indices.size().
    batches.back().indexCount += indexCount;
    int base = int(vertices.size());
    vertices.resize(vertices.size() + size_t(vertexCount));
    return base;
}

}  // namespace sr
