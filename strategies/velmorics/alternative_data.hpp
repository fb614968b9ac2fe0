// Strategies on alternative data: prediction-market odds and on-chain
// exchange flows, alone or read at price bars.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/config.hpp"
#include "core/records.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::velmorics {

struct AlternativeDataConfig {
  std::optional<double> exchange_threshold;
  std::optional<std::uint32_t> exchange_period;
  std::optional<double> odds_threshold;
  std::optional<std::uint32_t> odds_period;
  static constexpr auto spec() {
    using R = AlternativeDataConfig;
    return config::record<R>("AlternativeDataConfig", "",
                             config::field("exchangeThreshold", &R::exchange_threshold, 0.05),
                             config::field("exchangePeriod", &R::exchange_period, 7u),
                             config::field("oddsThreshold", &R::odds_threshold, 0.02),
                             config::field("oddsPeriod", &R::odds_period, 3u));
  }
};

struct EventDrivenConfig {
  std::optional<double> odds_threshold;
  std::optional<std::uint32_t> sma_period;
  static constexpr auto spec() {
    using R = EventDrivenConfig;
    return config::record<R>("EventDrivenConfig", "", config::field("oddsThreshold", &R::odds_threshold, 0.7),
                             config::field("smaPeriod", &R::sma_period, 20u));
  }
};

struct OnChainConfirmationConfig {
  std::optional<std::uint32_t> fast_ema;
  std::optional<std::uint32_t> slow_ema;
  std::optional<double> netflow_threshold;
  static constexpr auto spec() {
    using R = OnChainConfirmationConfig;
    return config::record<R>("OnChainConfirmationConfig", "", config::field("fastEma", &R::fast_ema, 12u),
                             config::field("slowEma", &R::slow_ema, 26u),
                             config::field("netflowThreshold", &R::netflow_threshold, 0.1));
  }
};

// The metric whose points are exchange net flows.
inline constexpr std::string_view kExchangeNetflow = "exchangeNetflow";

// The exchange-flow momentum (window exchangePeriod days) and the odds
// momentum (oddsPeriod quotes back in each market) paired by position, not
// by time: entry i is 1 where both series have an i-th value and both exceed
// their thresholds. As long as the longer series; it may be empty.
Signals alternative_data_strategy(std::vector<records::OnChainDataPoint> flows,
                                  std::vector<records::PredictionMarketPoint> odds,
                                  std::optional<AlternativeDataConfig> config);

// One signal per bar: 1 from bar smaPeriod on where the close is above its
// simple average and the odds known at the bar exceed oddsThreshold. The odds
// at a bar are each market's latest price at or before the bar's time, the
// highest of them (0 when no market has a price yet), so an old spike in one
// market does not hold the test true once that market's price has fallen.
// A zero smaPeriod or a non-finite close gives all zeros.
Signals event_driven_strategy(std::vector<records::PredictionMarketPoint> odds, std::vector<records::Bar> bars,
                              std::optional<EventDrivenConfig> config);

// One signal per bar: 1 from bar slowEma on where the fast EMA of the closes
// crosses above the slow one and the latest exchange net flow at or before
// the bar (0 when none) lies below -netflowThreshold. A zero period or a
// non-finite close gives all zeros.
Signals on_chain_confirmation_strategy(std::vector<records::OnChainDataPoint> flows, std::vector<records::Bar> bars,
                                       std::optional<OnChainConfirmationConfig> config);

}  // namespace velmoric::strategies::velmorics
