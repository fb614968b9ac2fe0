#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct MACDConfig {
  std::optional<std::uint32_t> fast_period, slow_period, signal_period;
  static constexpr auto spec() {
    using R = MACDConfig;
    return config::record<R>("MACDConfig", "", config::field("fastPeriod", &R::fast_period, 12u),
                             config::field("slowPeriod", &R::slow_period, 26u),
                             config::field("signalPeriod", &R::signal_period, 9u));
  }
};

struct MACDResult {
  Series macd, signal, histogram;
  static constexpr auto fields() {
    return std::tuple{result_field("macd", &MACDResult::macd), result_field("signal", &MACDResult::signal),
                      result_field("histogram", &MACDResult::histogram)};
  }
};

// The fast minus the slow EMA of the closes, its signal EMA from the line's
// first value on, and their difference. Fails on a zero period, then on a
// non-finite close; fast and slow need not be ordered.
Result<MACDResult> macd(In closes, const std::optional<MACDConfig>& config = std::nullopt);

// The same into three spans as long as the closes, left alone on a failure;
// says whether a value written may be an infinity (only for closes near the
// largest double).
struct MACDSpans {
  std::span<double> macd, signal, histogram;
};
Result<bool> macd(In closes, const std::optional<MACDConfig>& config, const MACDSpans& out);

}  // namespace velmoric::indicators::momentum
