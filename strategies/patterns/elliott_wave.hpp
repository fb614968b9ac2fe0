// Buys bullish Elliott wave counts (impulse or corrective) and sells bearish
// ones, on the close that confirms each.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the Elliott wave detector. run rejects values outside its ranges before it detects,
// and each default here lies inside them, for instance lookaround 2 within 1 to 5.
struct ElliottWaveConfig {
  std::optional<double> wave2_retracement;
  std::optional<double> wave4_retracement;
  std::optional<double> wave3_min_extension;
  // Must stay within 2 to 20, as lookaround must stay within 1 to 5, or run fails with the
  // separation message.
  std::optional<std::uint32_t> min_wave_separation;
  std::optional<std::uint32_t> lookaround;
  // Must lie within 0.05 to 0.3; the default is 0.1.
  std::optional<double> retracement_tolerance;

  static constexpr auto spec() {
    using R = ElliottWaveConfig;
    return config::record<R>("ElliottWaveConfig", "Elliott Wave Strategy configuration",
                             config::field("wave2Retracement", &R::wave2_retracement, 0.618),
                             config::field("wave4Retracement", &R::wave4_retracement, 0.382),
                             config::field("wave3MinExtension", &R::wave3_min_extension, 1.618),
                             config::field("minWaveSeparation", &R::min_wave_separation, 5u),
                             config::field("lookaround", &R::lookaround, 2u),
                             config::field("retracementTolerance", &R::retracement_tolerance, 0.1));
  }
};

namespace elliott_wave {
// Returns the signals, or a config, validation or detector error.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace elliott_wave

}  // namespace velmoric::strategies::patterns
