/*
 * Turns a recording and its trace into loudness figures, then into text. Measure mixes the file
 * down to one channel, takes levels for whole seconds, cuts the recording into scenes at the
 * trace's scene events and finally looks for long quiet runs. The levels all come from Decibels
 * over half-open sample ranges, so times in seconds are first multiplied by the sample rate. A
 * read failure travels in the report's error field, which Format prints in place of the figures.
 */
#include "mix_meter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace sr::mix {

namespace {
constexpr double kSilence = -80;  // below this a sample counts as digital silence

// Averages the channels of each frame, so 0.5 on the left and -0.5 on the right cancel to 0. On
// failure it fills error, leaves rate alone and returns nothing.
std::vector<float> ReadMono(const std::string& path, int& rate, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return {};
    }
    rate = info.samplerate;
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    // Sized by the frames actually read, so a header that promises more adds no false silence at
    // the end.
    std::vector<float> mono(static_cast<size_t>(got));
    for (size_t i = 0; i < mono.size(); ++i) {
        float s = 0;
        for (int c = 0; c < info.channels; ++c) s += frames[i * size_t(info.channels) + size_t(c)];
        mono[i] = s / float(info.channels);
    }
    return mono;
}
}  // namespace

// A steady 0.1 has an RMS of 0.1 and gives -20. The 1e-6 limit equals -120 dB, so the floor joins
// the scale without a jump and log10 never sees zero.
double Decibels(const std::vector<float>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    if (from >= to) return -120;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / double(to - from));
    return rms > 1e-6 ? 20 * std::log10(rms) : -120;
}

Report Measure(const std::string& wavPath, const std::string& tracePath) {
    Report r;
    const std::vector<float> s = ReadMono(wavPath, r.rate, r.error);
    if (!r.error.empty() || r.rate <= 0) {
        if (r.error.empty()) r.error = "no samples in " + wavPath;
        return r;
    }
    const size_t rate = size_t(r.rate);
    r.seconds = double(s.size()) / double(rate);
    // A last part shorter than a second is left out: 2.5 s of sound gives two entries.
    for (size_t at = 0; at + rate <= s.size(); at += rate) r.perSecond.push_back(Decibels(s, at, at + rate));

    // Scenes from the trace: each lasts until the next one starts.
    std::ifstream trace(tracePath);
    std::string line;
    while (std::getline(trace, line)) {
        // With exceptions off, a line that is not valid JSON, such as one cut short, comes back
        // discarded and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != "scene") continue;
        // A scene is first stored as lasting to the end of the recording; the next scene event
        // pulls that end back to its own start.
        if (!r.scenes.empty()) r.scenes.back().to = j.value("t", 0.0);
        r.scenes.push_back({j.value("name", ""), j.value("t", 0.0), r.seconds, 0, -120});
    }
    for (Scene& sc : r.scenes) {
        sc.to = std::min(sc.to, r.seconds);
        const size_t a = size_t(sc.from * double(rate)), b = size_t(sc.to * double(rate));
        sc.db = Decibels(s, a, b);
        // Windows overlap, starting a tenth of a second apart, so a loud passage across a second
        // boundary is still caught whole.
        for (size_t w = a; w + rate <= b; w += rate / 10) sc.peakSecondDb = std::max(sc.peakSecondDb, Decibels(s, w, w + rate));
        if (b - a < rate) sc.peakSecondDb = sc.db;  // shorter than a second: its own level
    }
    // Digital silence, from sample to sample.
    const float quiet = float(std::pow(10.0, kSilence / 20));
    size_t run = 0;
    // Goes one step past the last sample so that a silence reaching the end is also closed and
    // recorded.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && std::abs(s[i]) < quiet) {
            ++run;
            continue;
        }
        // Here i is just past the run: at 48000 Hz, 24000 quiet samples ending at i = 96000 give a
        // gap from 1.5 s lasting 0.5 s.
        if (double(run) / double(rate) > 0.3) r.silences.push_back({double(i - run) / double(rate), double(run) / double(rate)});
        run = 0;
    }
    return r;
}

std::string Format(const Report& r) {
    if (!r.error.empty()) return "error: " + r.error + "\n";
    std::string out;
    // snprintf cuts a line to fit this buffer, so a very long scene name shortens its line instead
    // of overrunning.
    char buf[256];
    std::snprintf(buf, sizeof buf, "recording %.1f s at %d Hz\n", r.seconds, r.rate);
    out += buf;
    for (const Scene& sc : r.scenes) {
        std::snprintf(buf, sizeof buf, "scene %-14s %7.1f-%7.1f s  %6.1f dBFS  loudest second %6.1f dBFS\n",
                      sc.name.c_str(), sc.from, sc.to, sc.db, sc.peakSecondDb);
        out += buf;
    }
    for (const Gap& g : r.silences) {
        std::snprintf(buf, sizeof buf, "silence %7.2f s for %.2f s\n", g.from, g.seconds);
        out += buf;
    }
    for (size_t i = 0; i < r.perSecond.size(); ++i) {
        std::snprintf(buf, sizeof buf, "second %4zu %6.1f dBFS\n", i, r.perSecond[i]);
        out += buf;
    }
    return out;
}

}  // namespace sr::mix
