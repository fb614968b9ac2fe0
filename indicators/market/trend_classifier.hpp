// Labels a close history with a trend direction, a volatility class and the
// regime that joins them. The trend weighs the whole move against the noise
// of the bar-to-bar returns; the volatility class compares the dispersion of
// the recent returns with that of the whole history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::market {

struct TrendClassifierResult {
  std::string trend;       // "bullish", "bearish" or "sideways"
  double change = 0.0;     // (last - first) / first
  std::string volatility;  // "low", "medium" or "high"
  double intensity = 0.0;  // the volatility ratio mapped onto 0..1
  double confidence = 0.0;
  std::string regime;      // "<trend>-<volatility>"
  static constexpr auto fields() {
    using R = TrendClassifierResult;
    return std::tuple{result_field("trend", &R::trend),           result_field("change", &R::change),
                      result_field("volatility", &R::volatility), result_field("intensity", &R::intensity),
                      result_field("confidence", &R::confidence), result_field("regime", &R::regime)};
  }
};

// Fewer than 10 closes, or a trailing window of fewer than 2, give the
// neutral result. The window is the last `trailing` closes, by default a
// quarter of the history and at least 10.
TrendClassifierResult classify_trend(In closes, std::optional<std::uint32_t> trailing = std::nullopt);

}  // namespace velmoric::indicators::market
