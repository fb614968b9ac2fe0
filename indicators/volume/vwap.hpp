// Volume-weighted average price over a rolling window or over sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volume {

struct VWAPConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::string> price_source;
  std::optional<bool> anchored;
  std::optional<std::uint32_t> session_length;
  static constexpr auto spec() {
    using R = VWAPConfig;
    return config::record<R>("VWAPConfig", "", config::field("period", &R::period, 14u),
                             config::field("priceSource", &R::price_source, "close"),
                             config::field("anchored", &R::anchored, false),
                             config::field("sessionLength", &R::session_length, 0u));
  }
};

// The price is the typical price when `priceSource` is exactly "hlc3", else
// the close. Rolling: over the last min(i + 1, period) bars (14). Anchored:
// over sessions of `sessionLength` bars from the first bar (0: one session),
// as differences of running totals. 0 where the volume sums to exactly 0.
// Arrays of different lengths give an empty vector.
Series vwap(In highs, In lows, In closes, In volumes, std::optional<VWAPConfig> config = std::nullopt);

}  // namespace velmoric::indicators::volume
