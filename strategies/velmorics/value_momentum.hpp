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

struct QarpConfig {
  std::optional<double> roe_threshold;
  std::optional<double> de_threshold;
  std::optional<double> pe_threshold;
  std::optional<std::uint32_t> donchian_period;
  static constexpr auto spec() {
    using R = QarpConfig;
    return config::record<R>("QarpConfig", "", config::field("roeThreshold", &R::roe_threshold, 0.15),
                             config::field("deThreshold", &R::de_threshold, 1.0),
                             config::field("peThreshold", &R::pe_threshold, 20.0),
                             config::field("donchianPeriod", &R::donchian_period, 20u));
  }
};

struct CompositeValueMomentumConfig {
  std::optional<double> pe_threshold;
  std::optional<double> rsi_threshold;
  std::optional<std::uint32_t> rsi_period;
  std::optional<std::uint32_t> ma_fast_period;
  std::optional<std::uint32_t> ma_slow_period;
  static constexpr auto spec() {
    using R = CompositeValueMomentumConfig;
    return config::record<R>("CompositeValueMomentumConfig", "", config::field("peThreshold", &R::pe_threshold, 20.0),
                             config::field("rsiThreshold", &R::rsi_threshold, 50.0),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("maFastPeriod", &R::ma_fast_period, 10u),
                             config::field("maSlowPeriod", &R::ma_slow_period, 30u));
  }
};

struct VelmoricValueMomentumConfig {
  std::optional<double> pe_threshold;
  std::optional<std::uint32_t> sma_period;
  static constexpr auto spec() {
    using R = VelmoricValueMomentumConfig;
    return config::record<R>("VelmoricValueMomentumConfig", "", config::field("peThreshold", &R::pe_threshold, 20.0),
                             config::field("smaPeriod", &R::sma_period, 50u));
  }
};

struct GrowthQualityConfig {
  std::optional<double> min_eps_growth;
  std::optional<double> min_roe;
  std::optional<double> min_rsi;
  std::optional<std::uint32_t> rsi_period;
  static constexpr auto spec() {
    using R = GrowthQualityConfig;
    return config::record<R>("GrowthQualityConfig", "", config::field("minEpsGrowth", &R::min_eps_growth, 0.1),
                             config::field("minRoe", &R::min_roe, 0.15), config::field("minRsi", &R::min_rsi, 50.0),
                             config::field("rsiPeriod", &R::rsi_period, 14u));
  }
};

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

struct MultiFactorValueConfig {
  std::optional<double> pfcf_threshold;
  std::optional<double> pe_threshold;
  std::optional<double> pb_threshold;
  std::optional<std::uint32_t> super_trend_period;
  std::optional<double> super_trend_multiplier;
  std::optional<std::uint32_t> required_factors;
  static constexpr auto spec() {
    using R = MultiFactorValueConfig;
    return config::record<R>("MultiFactorValueConfig", "", config::field("pfcfThreshold", &R::pfcf_threshold, 15.0),
                             config::field("peThreshold", &R::pe_threshold, 15.0),
                             config::field("pbThreshold", &R::pb_threshold, 1.5),
                             config::field("superTrendPeriod", &R::super_trend_period, 14u),
                             config::field("superTrendMultiplier", &R::super_trend_multiplier, 3.0),
                             config::field("requiredFactors", &R::required_factors, 2u));
  }
};

// A bar before the first report with a figure sees none of it: a ratio that
// must lie below its threshold fails, a figure that must exceed its minimum
// counts as 0. Reports of every symbol compete, the latest filed one counting.
// A return on equity or debt to equity over an equity of 0 or below, and a
// price to earnings over an eps of 0 or below, fail their test for as long as
// that report is the latest; an earlier report's ratio never stands in.

// 1 from bar donchianPeriod on where the close breaks above the highest of
// the donchianPeriod closes before it, the return on equity exceeds
// roeThreshold and the debt to equity and price to earnings lie below theirs.
// A zero period or a non-finite close gives all zeros.
Signals qarp_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                      std::optional<QarpConfig> config);

// 1 from bar maSlowPeriod on where the fast simple average of the closes
// crosses above the slow one, the RSI exceeds rsiThreshold and the price to
// earnings lies below peThreshold. A zero average period or a non-finite
// close gives all zeros.
Signals composite_value_momentum_strategy(std::vector<records::FundamentalPoint> reports,
                                          std::vector<records::Bar> bars,
                                          std::optional<CompositeValueMomentumConfig> config);

// 1 from bar smaPeriod on where the close lies above its simple average and
// the price to earnings below peThreshold. A zero period or a non-finite close
// gives all zeros.
Signals velmoric_value_momentum_strategy(std::vector<records::FundamentalPoint> reports,
                                         std::vector<records::Bar> bars,
                                         std::optional<VelmoricValueMomentumConfig> config);

// 1 where the quarter-over-quarter eps growth exceeds minEpsGrowth, the
// return on equity minRoe and the RSI of the closes minRsi (so never during
// the RSI's warm-up).
Signals growth_quality_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                                std::optional<GrowthQualityConfig> config);

// 1 from bar superTrendPeriod on where the SuperTrend points up and at least
// requiredFactors of three ratios known at the bar are cheap: price to free
// cash flow, price to earnings, price to book, each below its threshold (a
// ratio not yet known is not cheap). A zero period gives all zeros.
Signals multi_factor_value_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                                    std::optional<MultiFactorValueConfig> config);

// 1 on the breakout bar of an inverse head-and-shoulders bottom (shoulders
// within patternTolerance, pivots patternMinDistance bars apart, zig-zag
// deviation 0.005) while the price to free cash flow known at the bar is
// below pfcfThreshold.
Signals value_momentum_pattern_strategy(std::vector<records::FundamentalPoint> reports,
                                        std::vector<records::Bar> bars,
                                        std::optional<ValueMomentumPatternConfig> config);

}  // namespace velmoric::strategies::velmorics
