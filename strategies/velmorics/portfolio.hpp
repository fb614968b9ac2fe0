// Portfolio allocators: weights per asset (a row of a close matrix) or per
// position of three factor lists.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/config.hpp"
#include "core/records.hpp"

namespace velmoric::strategies::velmorics::portfolio {

using Weights = std::vector<double>;

struct MultiFactorConfig {
  std::optional<std::uint32_t> rebalance_interval;  // accepted and type-checked; a single allocation has no rebalancing
  std::optional<double> top_percentile;
  std::optional<double> value_weight;
  std::optional<double> quality_weight;
  std::optional<double> momentum_weight;
  static constexpr auto spec() {
    using R = MultiFactorConfig;
    return config::record<R>("MultiFactorConfig", "", config::field("rebalanceInterval", &R::rebalance_interval, 20u),
                             config::field("topPercentile", &R::top_percentile, 0.2),
                             config::field("valueWeight", &R::value_weight, 1.0),
                             config::field("qualityWeight", &R::quality_weight, 1.0),
                             config::field("momentumWeight", &R::momentum_weight, 1.0));
  }
};

struct RiskParityConfig {
  std::optional<std::uint32_t> volatility_period;
  std::optional<double> risk_target;  // accepted and type-checked; the weights are not scaled to a target
  static constexpr auto spec() {
    using R = RiskParityConfig;
    return config::record<R>("RiskParityConfig", "", config::field("volatilityPeriod", &R::volatility_period, 252u),
                             config::field("riskTarget", &R::risk_target, 0.1));
  }
};

struct DualMomentumConfig {
  std::optional<std::uint32_t> momentum_period;
  std::optional<double> risk_free_rate;  // accepted and type-checked; absolute momentum is tested against 0
  static constexpr auto spec() {
    using R = DualMomentumConfig;
    return config::record<R>("DualMomentumConfig", "", config::field("momentumPeriod", &R::momentum_period, 252u),
                             config::field("riskFreeRate", &R::risk_free_rate, 0.02));
  }
};

// Z-scores against the mean and sample deviation of the finite values; a
// value that is not finite scores 0, and so does every value when fewer than
// two are finite or they do not vary.
std::vector<double> finite_z_scores(std::span<const double> values);

// Row i is the i-th point of each factor list, scored
// valueWeight * z(value) + qualityWeight * z(quality) + momentumWeight * z(momentum);
// the k = max(1, floor(topPercentile * n)) best rows, at most all n, share the
// portfolio equally (equal scores keep row order). Lists (bars included) of
// different lengths give no weights.
Weights multi_factor_strategy(std::vector<records::FactorPoint> value_factors,
                              std::vector<records::FactorPoint> quality_factors,
                              std::vector<records::FactorPoint> momentum_factors, std::vector<records::Bar> bars,
                              std::optional<MultiFactorConfig> config);

// Weights inverse to each row's volatility, the population deviation of its
// last volatilityPeriod simple returns (a return from a zero close is left
// out). Rows without a positive volatility (fewer than two returns, constant,
// NaN) weigh 0; the others sum to 1.
Weights risk_parity_strategy(std::span<const std::vector<double>> closes, std::optional<RiskParityConfig> config);

// All weight on the row with the highest return over the last momentumPeriod
// bars (the lowest row among equals) when that return is above 0; otherwise
// none. A row that is too short or starts from a zero close takes no part, and
// a NaN return never receives weight.
Weights dual_momentum_strategy(std::span<const std::vector<double>> closes, std::optional<DualMomentumConfig> config);

}  // namespace velmoric::strategies::velmorics::portfolio
