#pragma once
// The size a PNG or JPEG says it has, read from its header without decoding it, so pictures
// from the network can be refused before they cost memory.
#include <cstdint>
#include <optional>
#include <span>

namespace sr {

struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format;
    int width = 0, height = 0;
};

// Nullopt when the bytes are neither (or the header is cut short or damaged).
std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> bytes);

}  // namespace sr
