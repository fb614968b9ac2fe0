// Reads one volume profile of the whole input: buys where the close sits in
// a bin of more than the median volume and the RSI is below oversold, sells
// where it sits in a bin of less and the RSI is above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct VolumeProfileRsiConfig {
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> rsi_oversold;
  std::optional<double> rsi_overbought;
  std::optional<std::uint32_t> volume_profile_bins;

  static constexpr auto spec() {
    using R = VolumeProfileRsiConfig;
    return config::record<R>("VolumeProfileRsiConfig", "Volume Profile RSI Strategy configuration",
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("rsiOversold", &R::rsi_oversold, 30.0),
                             config::field("rsiOverbought", &R::rsi_overbought, 70.0),
                             config::field("volumeProfileBins", &R::volume_profile_bins, 50u));
  }
};

namespace volume_profile_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace volume_profile_rsi

}  // namespace velmoric::strategies::composite
