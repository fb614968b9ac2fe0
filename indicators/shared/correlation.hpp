#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::shared {

// The configuration of the Python correlation functions, handed on as its
// period.
struct CorrelationConfig {
  std::optional<std::uint32_t> period;
  static constexpr auto spec() {
    using R = CorrelationConfig;
    return config::record<R>("CorrelationConfig", "", config::field("period", &R::period, 14u));
  }
};

// Rolling Pearson correlation of the pairs of each full window of `period`
// (14 by default), skipping pairs with a NaN; NaN with fewer than two pairs,
// 0.0 where either series is flat in the window.
Result<Series> correlation(In a, In b, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::shared
