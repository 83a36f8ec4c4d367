// The in-memory antenna description shared by both programs: a label, the
// element count, the fed element, the band edges, and for every element up to
// seven telescoping tube segments (boom side first) plus the spacing to the
// next element. Lengths and diameters in inches, frequencies in MHz.
//
// The tables are fixed and sized for the largest design a program accepts, so
// nothing is allocated while a design is analysed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace yagi {

inline constexpr int kMaxSegments = 7;        // tube segments per element half
inline constexpr int kLabelLength = 50;       // characters of `Label`
inline constexpr int kAnalyzerCapacity = 50;  // elements the analyzer holds
inline constexpr int kOptimizerCapacity = 35; // elements the optimizer holds

struct TaperSegment {
  float SegDia = 0.0F;  // outside diameter, inches
  float SegLen = 0.0F;  // length along the element, inches
};

// Element k (1-based) lives at index k - 1 of every per-element table, and
// segment j (1-based) at index j - 1 of its row.
template <int Capacity>
struct YagiDesignOf {
  static constexpr int kCapacity = Capacity;

  std::string Label = std::string(kLabelLength, ' ');  // always 50 characters
  std::int32_t Numel = 0;
  std::int32_t Driven = 0;  // 1-based
  float FreqLow = 0.0F;
  float FreqHigh = 0.0F;
  std::array<std::int32_t, Capacity> MaxSeg{};
  std::array<std::array<TaperSegment, kMaxSegments>, Capacity> Seg{};
  std::array<float, Capacity> ElSpace{};  // ElSpace[k-1]: element k to k+1

  // 1-based accessors, the vocabulary of the dialogs and the model.
  std::int32_t& maxSeg(int k) { return MaxSeg[k - 1]; }
  std::int32_t maxSeg(int k) const { return MaxSeg[k - 1]; }
  TaperSegment& seg(int k, int j) { return Seg[k - 1][j - 1]; }
  const TaperSegment& seg(int k, int j) const { return Seg[k - 1][j - 1]; }
  float& elSpace(int k) { return ElSpace[k - 1]; }
  float elSpace(int k) const { return ElSpace[k - 1]; }
};

using YagiDesign = YagiDesignOf<kAnalyzerCapacity>;
using OptimizerDesign = YagiDesignOf<kOptimizerCapacity>;

// Pads or cuts a typed label to exactly 50 characters.
std::string FitLabel(std::string_view text);

}  // namespace yagi
