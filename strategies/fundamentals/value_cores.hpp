// Reports scored against the close of the bar at the same list position:
// report i against bar i, no dates read. One flag per report; reports beyond
// the last bar stay 0.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/config.hpp"
#include "core/records.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::fundamentals::value {

struct IntrinsicValueMultiMetricConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> margin_of_safety;
  std::optional<double> min_intrinsic_value;
  static constexpr auto spec() {
    using R = IntrinsicValueMultiMetricConfig;
    return config::record<R>("IntrinsicValueMultiMetricConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("marginOfSafety", &R::margin_of_safety, 0.2),
                             config::field("minIntrinsicValue", &R::min_intrinsic_value, 0.0));
  }
};

struct MarginOfSafetyTargetPriceConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> upside_threshold;
  // Accepted and type-checked; a target price has no momentum to measure.
  std::optional<std::uint32_t> momentum_period;
  static constexpr auto spec() {
    using R = MarginOfSafetyTargetPriceConfig;
    return config::record<R>("MarginOfSafetyTargetPriceConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("upsideThreshold", &R::upside_threshold, 0.2),
                             config::field("momentumPeriod", &R::momentum_period, 30u));
  }
};

// The report's `dcf` d against the close c: c < (1 - marginOfSafety) * d,
// d > minIntrinsicValue, d > c. A report without `dcf` meets none.
Signals intrinsic_value_multi_metric_strategy(std::vector<records::FundamentalPoint> reports,
                                              std::vector<records::Bar> bars,
                                              std::optional<IntrinsicValueMultiMetricConfig> config);

// The analyst target t and rating r against the close c: t given; t > c with
// (t - c) / c > upsideThreshold; r > 0.
Signals margin_of_safety_target_price_strategy(std::vector<records::FundamentalPoint> reports,
                                               std::vector<records::Bar> bars,
                                               std::optional<MarginOfSafetyTargetPriceConfig> config);

}  // namespace velmoric::strategies::fundamentals::value
