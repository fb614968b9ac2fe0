// Weighted and adaptive moving averages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

struct ALMAConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> offset;  // weight peak as a fraction of the window, 0 oldest .. 1 newest
  std::optional<double> sigma;   // the Gaussian width is period / sigma
  static constexpr auto spec() {
    using R = ALMAConfig;
    return config::record<R>("ALMAConfig", "", config::field("period", &R::period, 9u),
                             config::field("offset", &R::offset, 0.85), config::field("sigma", &R::sigma, 6.0));
  }
};

struct KAMAConfig {
  std::optional<std::uint32_t> period;  // efficiency-ratio window
  std::optional<std::uint32_t> fast;
  std::optional<std::uint32_t> slow;
  static constexpr auto spec() {
    using R = KAMAConfig;
    return config::record<R>("KAMAConfig", "", config::field("period", &R::period, 10u),
                             config::field("fast", &R::fast, 2u), config::field("slow", &R::slow, 30u));
  }
};

// Linearly weighted: the newest value of the window weighs `period`, the
// oldest 1. NaN before period - 1, for period 0 or above n, and for windows
// holding a NaN.
Series wma(In values, std::size_t period);
// The same into out, as long as values.
void wma_into(In values, std::size_t period, std::span<double> out);
// The same refusing a zero period, then a non-finite value (out is then
// left alone).
Result<void> wma(In values, std::size_t period, std::span<double> out);

// Hull: wma(2 wma(values, period / 2) - wma(values, period), floor(sqrt(period))).
// Period defaults to 16; 0 and 1 are refused.
Result<Series> hma(In values, std::optional<std::uint32_t> period = std::nullopt);

// Arnaud Legoux: Gaussian weights over the window. Input shorter than the
// period gives all NaN.
Result<Series> alma(In values, const std::optional<ALMAConfig>& config = std::nullopt);

// |values[i] - values[i - period]| over the path length of the window, 0 for
// a path of 0. NaN below `period`; period 0 gives 0.0 everywhere.
Series kaufman_efficiency_ratio(In values, std::size_t period);

// Kaufman adaptive, seeded at position `period` with the mean of values[1..period].
Result<Series> kama(In values, const std::optional<KAMAConfig>& config = std::nullopt);
// The same into out, as long as values; out is unspecified on a failure.
Result<void> kama(In values, const std::optional<KAMAConfig>& config, std::span<double> out);

// Volume weighted over partial windows from position 0; 0.0 where the volume
// sum is 0. Period defaults to 20.
Result<Series> vwma(In closes, In volumes, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::trend
