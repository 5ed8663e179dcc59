#pragma once
// The loudness of a recorded mix, read against the run's trace: per second, per scene, the
// loudest moments and the stretches of digital silence, in dB relative to full scale (RMS).
#include <string>
#include <vector>

namespace sr::mix {

struct Scene {
    std::string name;
    double from = 0, to = 0;  // seconds into the recording
    double db = 0;            // the RMS level over the whole scene
    double peakSecondDb = 0;  // its loudest second (a 1 s window, 0.1 s steps)
};

struct Gap {
    double from = 0, seconds = 0;  // digital silence: every sample below -80 dBFS
};

struct Report {
    int rate = 0;
    double seconds = 0;
    std::vector<double> perSecond;  // dB of each whole second
    std::vector<Scene> scenes;
    std::vector<Gap> silences;      // those longer than 0.3 s
    std::string error;              // empty when the recording was read
};

// RMS level of samples (mono), in dBFS; -120 for silence.
double Decibels(const std::vector<float>& samples, size_t from, size_t to);

// Reads the recording (any format libsndfile reads, mixed down to mono) and the trace's
// "scene" lines, whose "t" counts from the same start.
Report Measure(const std::string& wavPath, const std::string& tracePath);

// The report as text: one line a scene, the silences, then one line a second.
std::string Format(const Report& r);

}  // namespace sr::mix
