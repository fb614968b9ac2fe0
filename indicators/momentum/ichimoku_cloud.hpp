#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct IchimokuCloudConfig {
  std::optional<std::uint32_t> short_period, medium_period, long_period, close_shift;
  static constexpr auto spec() {
    using R = IchimokuCloudConfig;
    return config::record<R>("IchimokuCloudConfig", "Ichimoku Cloud Strategy configuration",
                             config::field("short", &R::short_period, 9u), config::field("medium", &R::medium_period, 26u),
                             config::field("long", &R::long_period, 52u), config::field("close", &R::close_shift, 26u));
  }
};

// tenkan, kijun and lagging_span have the input's length; the leading spans
// ssa and ssb lie `medium` positions ahead of the bars they come from and have
// `medium` more values. Warm-up positions hold 0.0.
struct IchimokuCloudResult {
  Series tenkan, kijun, ssa, ssb, lagging_span;
  static constexpr auto fields() {
    using R = IchimokuCloudResult;
    return std::tuple{result_field("tenkan", &R::tenkan), result_field("kijun", &R::kijun),
                      result_field("ssa", &R::ssa), result_field("ssb", &R::ssb),
                      result_field("lagging_span", &R::lagging_span)};
  }
};

// The middle of the highest high and the lowest low of each full window of
// `period` bars, NaN values ignored; 0.0 before the first full window (and
// everywhere for period 0). Lows shorter than the highs give an empty series.
Series midpoint(In highs, In lows, std::size_t period);

// Unequal lengths or an empty input give five empty series. Throws
// std::bad_alloc when `medium` makes the leading spans too long to hold.
IchimokuCloudResult ichimoku_cloud(In highs, In lows, In closes,
                                   const std::optional<IchimokuCloudConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
