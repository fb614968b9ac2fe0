#include "strategies/composite/volume_profile_rsi.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/momentum/rsi.hpp"
#include "indicators/volume/volume_profile.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::volume_profile_rsi {

namespace {

constexpr std::string_view kLabel = "Volume Profile + RSI";

// The upper of the two middle bin volumes for an even count; NaN volumes
// rank after every number.
double median_volume(const std::vector<double>& volumes) {
  std::vector<double> sorted(volumes);
  const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), mid, sorted.end(),
                   [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
  return *mid;
}

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VolumeProfileRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t rsi_period = *c->rsi_period;
  const double oversold = *c->rsi_oversold, overbought = *c->rsi_overbought;

  auto bars = volume_series(input, kLabel, Lengths::Later);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  const std::uint64_t required = std::max(std::uint64_t{2}, std::uint64_t{rsi_period} + 1);
  if (n < required) return std::unexpected(too_few(kLabel, required, n));
  if (auto e = length_fault(input, {&input.highs, &input.lows, &input.volumes}, kBarLengths))
    return std::unexpected(std::move(*e));

  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  // A bin count beyond what the machine can hold is a MemoryError.
  auto profile = indicators::volume::volume_profile(bars->highs, bars->lows, bars->volumes, *c->volume_profile_bins);
  if (!profile) throw profile.error();
  const auto& levels = profile->price_levels;
  const auto& bins = profile->volumes;
  // One bin (a flat range) always holds the median, and no bins (none asked
  // for) hold nothing: neither profile tells heavy from light.
  const std::size_t m = levels.size();
  if (m < 2) return Signals(n, 0);

  const double median = median_volume(bins);
  const double top = levels[m - 1] + (levels[1] - levels[0]);
  // The bin whose [lower edge, next edge) holds the close; a close outside
  // every bin (or NaN) counts in the last one.
  const auto bin_volume = [&](double close) {
    if (!(close >= levels[0] && close < top)) return bins[m - 1];
    const auto above = std::upper_bound(levels.begin(), levels.end(), close);
    return above == levels.begin() ? bins[m - 1] : bins[static_cast<std::size_t>(above - levels.begin()) - 1];
  };
  return signals::buy_first(
      n, required, [&](std::size_t i) { return bin_volume(closes[i]) > median && rsi[i] < oversold; },
      [&](std::size_t i) { return bin_volume(closes[i]) < median && rsi[i] > overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "rsiOversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "volumeProfileBins", "min": 20.0, "max": 100.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"volume_profile_rsi", "Volume Profile + RSI", "composite", timeframes::kIntraday,
                             "Volume Profile + RSI", kBounds};
const Registrar kRegistrar{registration<VolumeProfileRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::volume_profile_rsi
