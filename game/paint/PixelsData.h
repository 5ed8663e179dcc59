#pragma once
// An image held as bytes, laid out like the paint canvas: 4 bytes a pixel (R, G, B, A), row 0
// at the bottom. The scatter tools keep their image sets in it and get their rotated and
// scaled stamps back in it.
#include <cstdint>
#include <utility>
#include <vector>

namespace sr {

class PixelsData {
public:
    std::vector<uint8_t> Pixels;
    int32_t Width = 0;
    int32_t Height = 0;

    PixelsData() = default;
    PixelsData(std::vector<uint8_t> pixels, int32_t width, int32_t height)
        : Pixels(std::move(pixels)), Width(width), Height(height) {}
};

}  // namespace sr
