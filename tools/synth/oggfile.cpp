#include "tools/synth/oggfile.h"

#include <sndfile.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace synth {
namespace {

uint32_t OggCrc(const unsigned char* data, size_t size) {
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

// libsndfile gives every Ogg stream a random serial number; a fixed one (and the page
// checksums redone to match) makes the same recipe always build the same bytes.
void FixSerial(const std::string& path) {
  std::vector<unsigned char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t at = 0;
  while (at + 27 <= bytes.size() && std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS")) {
    size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    size_t size = 27 + segments + body;
    if (at + size > bytes.size()) break;
    const uint32_t serial = 0x53524f41u;  // "SROA"
    for (int i = 0; i < 4; ++i) bytes[at + 14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = 0;
    uint32_t crc = OggCrc(bytes.data() + at, size);
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    at += size;
  }
  if (at != bytes.size()) throw std::runtime_error(path + ": the encoder's Ogg stream reads back damaged");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path + ": writing failed");
}

// Every writer gets its own temporary file. Two builds can render the same clip at once (the
// same build folder driven twice); with one shared name their encoders wrote into each other's
// file, and the page walk above found the mixed stream unreadable.
std::string TempName(const std::string& path) {
  static std::atomic<unsigned> count{0};
  return path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

}  // namespace

void WriteOgg(const Audio& audio, const std::string& path, double quality) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(path).parent_path());
  const std::string temp = TempName(path);
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = audio.channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error(path + ": cannot be written: " + sf_strerror(nullptr));
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  sf_count_t frames = static_cast<sf_count_t>(audio.Frames());
  sf_count_t wrote = sf_writef_float(f, audio.samples.data(), frames);
  int closed = sf_close(f);
  if (wrote != frames || closed != 0) {
    fs::remove(temp);
    throw std::runtime_error(path + ": writing failed");
  }
  try {
    FixSerial(temp);
    fs::rename(temp, path);  // atomic: readers see the old clip or the new one, never half
  } catch (...) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
}

}  // namespace synth
