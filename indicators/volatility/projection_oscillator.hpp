// Projection oscillator: where the close lies between bands that project the
// window's highs and lows along their fitted slopes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volatility {

struct ProjectionOscillatorResult {
  Series po_result, spo_result;
  static constexpr auto fields() {
    return std::tuple{result_field("po_result", &ProjectionOscillatorResult::po_result),
                      result_field("spo_result", &ProjectionOscillatorResult::spo_result)};
  }
};

// (slope, intercept) per position.
using RegressionLines = std::vector<std::pair<double, double>>;

// Least-squares line through the last min(i + 1, period) points (xs[j],
// ys[j]) at every position i of ys (xs at least as long). A window whose xs
// are all equal gives (0, 0); any other window holding a non-finite y gives
// NaN. A period of 0 counts as 1.
RegressionLines rolling_regression(std::size_t period, std::span<const std::size_t> xs, In ys);

// po: the close's place, 0 to 100, between the largest high and the smallest
// low of the last `period` bars (14; fewer at the start), each projected to
// the current bar along the slope fitted to the highs, or the lows, at that
// bar; 0 where the bands meet. spo: its exponential average over `smooth`
// bars (3).
Result<ProjectionOscillatorResult> projection_oscillator(In highs, In lows, In closes,
                                                         std::optional<std::uint32_t> period = std::nullopt,
                                                         std::optional<std::uint32_t> smooth = std::nullopt);

}  // namespace velmoric::indicators::volatility
