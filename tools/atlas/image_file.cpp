/*
 * Moves RGBA8 pixels between PNG files and Image with the stb libraries. Loading leaves `out`
 * untouched on failure.
 */
#include "image_file.h"

#include <cstdio>
#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

namespace sr::atlas {

bool loadPng(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand grey or RGB files to RGBA, so `channels`, the file's own count,
  // plays no part in the size below.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    error = "cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool savePng(const std::string& path, const Image& image, std::string& error) {
  const std::string temp = path + ".part";
  if (stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    error = "cannot write image '" + temp + "'";
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before the cleanup because remove() overwrites `ec`.
    error = "cannot move '" + temp + "' to '" + path + "': " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace sr::atlas
