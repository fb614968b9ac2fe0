/*
 * Helpers shared by the volume strategies for gathering and checking their input, plus one
 * VWAP-band signal routine. required_volumes only requires that volumes exist, volumes_of_closes
 * also matches them to the closes, and volume_bars builds a full bar set, using closes in place of
 * absent highs or lows. vwap_band_signals builds on volume_bars and session_vwap.
 */
#include "strategies/volume/shared.hpp"

#include <string>

#include "indicators/volume/vwap.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volume {

StrategyResult<std::span<const double>> required_volumes(const StrategyInput& input, std::string_view strategy) {
  // The strategy name has " strategy" added for the message given_volumes reports.
  return given_volumes(input, std::string(strategy) + " strategy");
}

StrategyResult<std::span<const double>> volumes_of_closes(const StrategyInput& input, std::string_view strategy) {
  auto volumes = required_volumes(input, strategy);
  // The length is compared only when volumes were found; an error from required_volumes is
  // returned unchanged.
  if (volumes && volumes->size() != input.closes.size())
    return std::unexpected(StrategyError::validation("Closes and volumes must have equal length"));
  return volumes;
}

StrategyResult<VolumeBars> volume_bars(const StrategyInput& input, std::string_view strategy) {
  auto volumes = required_volumes(input, strategy);
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  // Absent highs or lows are replaced by the closes, so only the volumes can differ from the
  // closes in length.
  const VolumeBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes, *volumes};
  const std::size_t n = b.closes.size();
  if (b.highs.size() != n || b.lows.size() != n || b.volumes.size() != n)
    return std::unexpected(StrategyError::validation("All input arrays must have equal length"));
  return b;
}

indicators::Series session_vwap(const VolumeBars& bars, std::uint32_t period) {
  return indicators::volume::vwap(bars.highs, bars.lows, bars.closes, bars.volumes,
                                  indicators::volume::VWAPConfig{period, "hlc3", true, 1440u});
}

// Buys where the close crosses a band set off from the session VWAP by threshold and sells where
// it crosses back over the VWAP itself. The VwapBand picks the direction and the names used in
// messages.
StrategyResult<Signals> vwap_band_signals(const StrategyInput& input, std::uint32_t period, double threshold,
                                          const VwapBand& band) {
  auto b = volume_bars(input, band.name);
  if (!b) return std::unexpected(std::move(b.error()));
  if (auto ok = validate({{outside(period, 5, 50), "Period must be between 5 and 50"},
                          {outside(threshold, 0.001, 0.1), band.threshold_message}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto closes = b->closes;
  const std::size_t n = closes.size();
  if (n <= period)
    return std::unexpected(
        StrategyError::insufficient_data("Insufficient data for " + std::string(band.name) + " strategy"));

  const auto vwap = session_vwap(*b, period);
  // With a threshold of 0.01, a breakout band is set at 1.01 × VWAP and crossing above it buys;
  // otherwise the band is 0.99 × VWAP and crossing below it buys.
  const double buy_factor = band.breakout ? 1.0 + threshold : 1.0 - threshold;
  Signals out(n, 0);
  for (std::size_t i = period; i < n; ++i) {
    const double v = vwap[i], level = buy_factor * v;
    // Entry is tested before exit, so a bar that crosses both lines is marked as a buy. The exit
    // crossing runs the opposite way at the VWAP itself.
    if (band.breakout ? signals::crossed_above(closes, i, level) : signals::crossed_below(closes, i, level))
      out[i] = 1;
    else if (band.breakout ? signals::crossed_below(closes, i, v) : signals::crossed_above(closes, i, v))
      out[i] = -1;
  }
  return out;
}

}  // namespace velmoric::strategies::volume
