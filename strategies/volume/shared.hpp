// What the volume strategies share: the series they read and the one
// optimisation range of those tuned by a period alone.
//
// Highs and lows may be left out (the closes stand in for them), volumes may
// not: a volume rule fed the closes in their place would trade on prices
// alone and look as if it worked.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "indicators/internal/error.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

// The optimisation range of the strategies tuned by their period alone.
inline constexpr std::string_view kPeriodBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0}
])";

// The input's volumes, else VolumesRequired naming `strategy` as the
// strategy's messages name it ("OBV", "Chaikin Money Flow").
StrategyResult<std::span<const double>> required_volumes(const StrategyInput& input, std::string_view strategy);

// The volumes, which must be as many as the closes.
StrategyResult<std::span<const double>> volumes_of_closes(const StrategyInput& input, std::string_view strategy);

struct VolumeBars {
  std::span<const double> highs, lows, closes, volumes;
};

// Highs, lows and volumes of the closes' length, the closes standing in for
// absent highs or lows.
StrategyResult<VolumeBars> volume_bars(const StrategyInput& input, std::string_view strategy);

// The VWAP the VWAP strategies trade against: the volume-weighted typical
// price of each block of 1440 bars so far. Anchored, so `period` changes no
// value; it is handed on only as the indicator's own setting.
indicators::Series session_vwap(const VolumeBars& bars, std::uint32_t period);

// The two band rules on the session VWAP. Both bars of a crossing are
// compared with the current bar's level. A breakout buys where the close
// rises through (1 + threshold) x VWAP and sells where it falls back through
// the VWAP; a reversion buys where it falls through (1 - threshold) x VWAP
// and sells where it climbs back through the VWAP.
struct VwapBand {
  std::string_view name;  // as the short-input message names the strategy
  std::string_view threshold_message;
  bool breakout;
};
StrategyResult<Signals> vwap_band_signals(const StrategyInput& input, std::uint32_t period, double threshold,
                                          const VwapBand& band);

}  // namespace velmoric::strategies::volume
