// The frequencies of the report's sweep: start, start + step, start + 2 step
// ... up to the point nearest the stop frequency, each computed afresh in
// single precision. MHz throughout.
#pragma once

#include <optional>

namespace yagi {

// Far more points than any report needs; a tiny step must not run for ever.
inline constexpr int kMaxSweepPoints = 10000;
// The model and the menu take no frequency below this, MHz.
inline constexpr float kLowestSweepFreq = 1.0F;

// Frequency of point p, counted from 1.
float SweepPoint(float start, float step, int p);

// Number of points: the nearest integer to (stop - start) / step, halves away
// from zero, plus 1; 0 when the step leads away from the stop frequency. No
// count when the numbers give no sweep to make: a start or stop below 1 MHz,
// a step of 0, a count beyond kMaxSweepPoints or not a number, or a point
// that would fall below 1 MHz or beyond the largest real. The count is formed
// without converting a real that an int cannot hold.
std::optional<int> SweepPointCount(float start, float stop, float step);

}  // namespace yagi
