/*
 * Compares an Arnaud Legoux average over the fast period with a Hull average over the slow period,
 * bar by bar from index slow onward. A difference above the threshold gives 1, one below the
 * negative threshold gives -1, and anything else gives 0. Because the loop writes every bar, a
 * signal repeats for as long as the gap persists rather than marking a single crossing. Checks on
 * the four parameters run only for a supplied configuration.
 */
#include "strategies/trend/alma_hma_divergence.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/alma_crossover.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::alma_hma_divergence {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<AlmahmaDivergenceConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  const double offset = *c->values.offset, threshold = *c->values.divergence_threshold;
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 50), "ALMA fast period must be between 2 and 50"},
                                          {outside(slow, 2, 100), "HMA slow period must be between 2 and 100"},
                                          {outside(offset, 0.0, 1.0), "ALMA offset must be between 0 and 1"},
                                          {!(threshold > 0.0), "Divergence threshold must be positive"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // With the default slow period the minimum is 21 closes, and the scan begins at that same index.
  if (auto ok = require_bars(closes.size(), slow, "Insufficient data for ALMA HMA Divergence strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto alma = indicators::trend::alma(closes, indicators::trend::ALMAConfig{fast, offset, kAlmaSigma});
  if (!alma) return std::unexpected(StrategyError(alma.error()));
  auto hull = indicators::trend::hma(closes, slow);
  if (!hull) return std::unexpected(StrategyError(hull.error()));

  Signals out(closes.size(), 0);
  // Bars before slow keep the 0 they were initialised with. With slow = 21 the first bar that can
  // signal is index 21.
  for (std::size_t i = slow; i < closes.size(); ++i) {
    // Example with threshold 0.01: ALMA 100.02 and HMA 100.00 give d = 0.02, a buy. A d of -0.005
    // lies inside the band and gives 0.
    const double d = (*alma)[i] - (*hull)[i];
    // The comparisons are strict, so a difference exactly equal to the threshold gives 0.
    out[i] = d > threshold ? 1 : d < -threshold ? -1 : 0;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "offset", "min": 0.5, "max": 1.0, "step": 0.05},
	{"param_name": "divergenceThreshold", "min": 0.001, "max": 0.1, "step": 0.001}
])";
constexpr StrategyInfo kInfo{"alma_hma_divergence", "ALMA HMA Divergence Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when ALMA diverges above HMA by threshold and sell signals when "
                             "ALMA diverges below HMA by threshold",
                             kBounds};
const Registrar kRegistrar{registration<AlmahmaDivergenceConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::alma_hma_divergence
