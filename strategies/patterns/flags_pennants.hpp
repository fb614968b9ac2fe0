// Trades the breakout from a flag or pennant in the direction of its pole.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Tuning for the flags and pennants detector. spec() gives each optional field its JSON key and
// default, and run adds poleLength, consolidationBars and additionalBuffer to get its minimum
// input.
struct FlagsPennantsConfig {
  std::optional<std::uint32_t> pole_length;
  std::optional<std::uint32_t> consolidation_bars;
  std::optional<double> breakout_threshold;
  // Used only in that minimum and never passed to the detector; the default is 5.
  std::optional<std::uint32_t> additional_buffer;

  static constexpr auto spec() {
    using R = FlagsPennantsConfig;
    return config::record<R>("FlagsPennantsConfig", "Flags and Pennants Strategy configuration",
                             config::field("poleLength", &R::pole_length, 10u),
                             config::field("consolidationBars", &R::consolidation_bars, 10u),
                             config::field("breakoutThreshold", &R::breakout_threshold, 0.02),
                             config::field("additionalBuffer", &R::additional_buffer, 5u));
  }
};

namespace flags_pennants {
// Returns the signals, or a config, length or detector error.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace flags_pennants

}  // namespace velmoric::strategies::patterns
