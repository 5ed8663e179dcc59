// RBJ biquad filters: the voices' low, high and band passes, and the loudness meter's shelf.
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/synth/recipe.h"
#include "tools/synth/render.h"

namespace synth {

struct Biquad {
  // The defaults pass the input through unchanged. z1 and z2 carry the signal's history, and
  // setting new coefficients leaves them alone, so a sweep continues without a restart.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  // Coefficients are cheap to refresh every few samples while a cut-off sweeps.
  void Set(FilterKind kind, double hz, double q) {
    // The upper limit keeps w at or below 0.9 pi, where the sine is still positive; q must be
    // above zero because it divides.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 6.283185307179586 * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    double n0 = 1, n1 = 0, n2 = 0;
    switch (kind) {
      case FilterKind::LowPass: n0 = (1 - c) / 2; n1 = 1 - c; n2 = n0; break;
      case FilterKind::HighPass: n0 = (1 + c) / 2; n1 = -(1 + c); n2 = n0; break;
      case FilterKind::BandPass: n0 = al; n1 = 0; n2 = -al; break;
      case FilterKind::None: return;
    }
    Normalise(n0, n1, n2, 1 + al, -2 * c, 1 - al);
  }

  void SetHighShelf(double hz, double gainDb, double q) {
    // A is the square root of the linear gain: 20 dB gives A = 3.16, and the top of the shelf
    // reaches A * A = 10.
    double A = std::pow(10.0, gainDb / 40), w = 6.283185307179586 * hz / kRate;
    double c = std::cos(w), al = std::sin(w) / (2 * q), r = 2 * std::sqrt(A) * al;
    Normalise(A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - r),
              (A + 1) - (A - 1) * c + r, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r);
  }

  double Run(double x) {
    double y = b0 * x + z1;
    // z1 needs the old z2, so it is updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }

 private:
  void Normalise(double n0, double n1, double n2, double d0, double d1, double d2) {
    b0 = n0 / d0; b1 = n1 / d0; b2 = n2 / d0; a1 = d1 / d0; a2 = d2 / d0;
  }
};

}  // namespace synth
