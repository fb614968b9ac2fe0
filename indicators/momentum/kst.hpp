#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct KSTIndicatorConfig {
  std::optional<std::uint32_t> roc1_period, roc2_period, roc3_period, roc4_period;
  std::optional<std::uint32_t> sma1_period, sma2_period, sma3_period, sma4_period, signal_period;
  static constexpr auto spec() {
    using R = KSTIndicatorConfig;
    return config::record<R>(
        "KSTConfig", "", config::field("roc1Period", &R::roc1_period, 10u),
        config::field("roc2Period", &R::roc2_period, 15u), config::field("roc3Period", &R::roc3_period, 20u),
        config::field("roc4Period", &R::roc4_period, 30u), config::field("sma1Period", &R::sma1_period, 10u),
        config::field("sma2Period", &R::sma2_period, 10u), config::field("sma3Period", &R::sma3_period, 10u),
        config::field("sma4Period", &R::sma4_period, 15u), config::field("signalPeriod", &R::signal_period, 9u));
  }
};

struct KSTResult {
  Series kst, signal;
  static constexpr auto fields() {
    return std::tuple{result_field("kst", &KSTResult::kst), result_field("signal", &KSTResult::signal)};
  }
};

// Rate of change in percent of the value `period` positions earlier, divided
// by that value's magnitude; NaN where the earlier value is 0 or NaN.
Series roc(In values, std::size_t period);

// Know sure thing: the sum, with equal weights, of four smoothed rates of
// change, and its simple-average signal line. Periods are not validated.
KSTResult kst(In closes, const std::optional<KSTIndicatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
