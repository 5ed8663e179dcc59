#pragma once
// UITexture: a whole texture (or the part uvRect selects) over the widget's rectangle.
// Either a resource path ("Textures/bg") or a texture made at run time (a downloaded
// picture, a painted canvas).
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

namespace sr {

class UITexture : public UIWidget {
public:
    std::string texturePath;
    // x, y, width, height in 0..1 texture coordinates (v from the bottom).
    Vec2 uvMin{0, 0}, uvMax{1, 1};

    std::shared_ptr<Texture> mainTexture() const;
    void mainTexture(std::shared_ptr<Texture> tex);
    void MakePixelPerfect();

    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;

private:
    mutable std::shared_ptr<Texture> m_texture;
    mutable std::string m_loadedPath;
};

}  // namespace sr
