#pragma once
// Writes pictures as PNG files quickly: zlib's fastest level and no row filters. Screenshots of
// flat, bright art come out a few per cent larger than at the default level, in a quarter of the
// time (the default level was most of a screenshot's cost).
#include <cstddef>
#include <cstdint>
#include <string>

namespace sr {

// `rgba` holds `height` rows of `width` RGBA pixels, `pitch` bytes apart, the first row at the
// top of the picture unless `bottomUp`. False, with the reason in `error`, when it cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, size_t pitch, bool bottomUp,
              std::string& error);

}  // namespace sr
