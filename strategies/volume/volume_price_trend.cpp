#include "strategies/volume/volume_price_trend.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::volume_price_trend {

namespace {

// The warm-up, and the bars before the current one whose mean volume the
// current volume must exceed.
constexpr std::size_t kWarmup = 50, kVolumeBars = 49;

// A fresh sum in index order from the oldest bar, as a running sum would
// drift from it by rounding.
bool volume_above_mean(std::span<const double> volumes, std::size_t i) {
  double sum = 0.0;
  for (std::size_t j = i - kVolumeBars; j < i; ++j) sum += volumes[j];
  return volumes[i] > sum / static_cast<double>(kVolumeBars);
}

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VolumePriceTrendConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t min_criteria = *c->min_criteria_met;
  const double threshold = *c->vpt_threshold;
  auto volumes = volumes_of_closes(input, "VPT");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  if (auto ok = validate({{outside(min_criteria, 1, 2), "minCriteriaMet must be between 1 and 2"},
                          {outside(threshold, 0.0, 1.0), "VPT threshold must be between 0 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  if (n < kWarmup)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for VPT strategy (need at least 50 bars)"));

  const auto vpt = indicators::volume::volume_price_trend(closes, *volumes);
  Signals out(n, 0);
  for (std::size_t i = kWarmup; i < n; ++i) {
    // The volume criterion alone never signals, so it is weighed only on a
    // crossing, and only when the crossing alone is not enough.
    const bool up = signals::crossed_above(vpt, i, threshold), down = signals::crossed_below(vpt, i, -threshold);
    if (!up && !down) continue;
    if (min_criteria > 1 && !volume_above_mean(*volumes, i)) continue;
    out[i] = up ? 1 : -1;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "vptThreshold", "min": 0.01, "max": 0.5, "step": 0.01}
])";
constexpr StrategyInfo kInfo{
    "volume_price_trend", "Volume Price Trend", "volume", timeframes::kIntraday,
    "Generates buy signals when VPT crosses above positive threshold with volume confirmation, sell signals when VPT "
    "crosses below negative threshold with volume confirmation",
    kBounds};
const Registrar kRegistrar{registration<VolumePriceTrendConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::volume_price_trend
