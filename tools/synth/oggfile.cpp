#include "tools/synth/oggfile.h"

#include <sndfile.h>

#include <filesystem>
#include <stdexcept>

namespace synth {

void WriteOgg(const Audio& audio, const std::string& path, double quality) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(path).parent_path());
  const std::string temp = path + ".part";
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
  fs::rename(temp, path);
}

}  // namespace synth
