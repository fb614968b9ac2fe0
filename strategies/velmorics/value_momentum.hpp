// Strategies that join company reports to price bars: a test on the
// fundamentals known at a bar (each factor series read as of the bar's time)
// together with a price entry at that bar. One signal per bar, 1 or 0.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/config.hpp"
#include "core/records.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::velmorics {

struct ValueMomentumPatternConfig {
  std::optional<double> pfcf_threshold;
  std::optional<std::uint32_t> pattern_min_distance;
  std::optional<double> pattern_tolerance;
  static constexpr auto spec() {
    using R = ValueMomentumPatternConfig;
    return config::record<R>("ValueMomentumPatternConfig", "", config::field("pfcfThreshold", &R::pfcf_threshold, 15.0),
                             config::field("patternMinDistance", &R::pattern_min_distance, 5u),
                             config::field("patternTolerance", &R::pattern_tolerance, 0.02));
  }
};

// 1 on the breakout bar of an inverse head-and-shoulders bottom (shoulders
// within patternTolerance, pivots patternMinDistance bars apart, zig-zag
// deviation 0.005) while the price to free cash flow known at the bar is
// below pfcfThreshold.
Signals value_momentum_pattern_strategy(std::vector<records::FundamentalPoint> reports,
                                        std::vector<records::Bar> bars,
                                        std::optional<ValueMomentumPatternConfig> config);

}  // namespace velmoric::strategies::velmorics
