#pragma once
// RGBA8 images on disk: the only PNG reading and writing the art pipeline does.
#include <cstdint>
#include <string>
#include <vector>

namespace sr::atlas {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, top row first, 4 bytes a pixel

  std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// Both return false and fill `error` with a sentence naming the file on failure.
bool loadPng(const std::string& path, Image& out, std::string& error);
// Writes through a temporary file and a rename, so a reader never sees half a PNG.
bool savePng(const std::string& path, const Image& image, std::string& error);

}  // namespace sr::atlas
