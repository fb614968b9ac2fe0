/*
 * Pairs trading on one close series. run checks the period and both thresholds and computes the
 * z-score of the closes over the period. It then walks the bars with per_bar, carrying the open
 * position in a local that the lambda captures by reference. Each call both reads and updates that
 * position, so the signals depend on the bars being visited in order. Signals mark only the bars
 * where a position opens or closes.
 */
#include "strategies/volatility/pairs_trading.hpp"

#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::pairs_trading {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<PairsTradingConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double entry = *c->entry_threshold, exit = *c->exit_threshold;
  if (auto ok = validate({{outside(period, 2, 500), "Pairs Trading period must be between 2 and 500"},
                          {outside(entry, 0.1, 10.0), "Pairs Trading entry_threshold must be between 0.1 and 10.0"},
                          {outside(exit, 0.1, 5.0), "Pairs Trading exit_threshold must be between 0.1 and 5.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto score = indicators::volatility::z_score(input.closes, indicators::volatility::ZScoreIndicatorConfig{period});
  if (!score) return std::unexpected(StrategyError(std::move(score.error())));
  const auto& z = *score;
  // 1 long, -1 short, 0 flat. A bar that closes a position never opens one.
  std::int8_t position = 0;
  return signals::per_bar(input.closes.size(), period, [&](std::size_t i) -> std::int8_t {
    std::int8_t signal = 0;
    // While flat, a z-score below -entry opens a long position and one above +entry opens a short;
    // anything between stays flat.
    if (position == 0) signal = z[i] < -entry ? 1 : z[i] > entry ? -1 : 0;
    else if (position == 1) signal = z[i] > -exit ? -1 : 0;
    else signal = z[i] < exit ? 1 : 0;
    // Example with entry 2 and exit 0.5: a z-score of -2.3 while flat returns 1 and goes long. A
    // later -0.4 lies above -0.5, so it returns -1 and goes flat again, not short.
    if (signal != 0) position = position == 0 ? signal : 0;
    return signal;
  });
}

namespace {
// Tuning ranges for the optimiser. They are narrower than the limits run enforces.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 20.0, "max": 200.0, "step": 10.0},
		{"param_name": "entryThreshold", "min": 1.0, "max": 3.0, "step": 0.1},
		{"param_name": "exitThreshold", "min": 0.1, "max": 1.0, "step": 0.1}
	])";
constexpr StrategyInfo kInfo{
    "pairs_trading", "Pairs Trading Strategy", "volatility", timeframes::kIntraday,
    "Stateful strategy that enters positions based on z-score entry thresholds and exits on exit thresholds",
    kBounds};
const Registrar kRegistrar{registration<PairsTradingConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::pairs_trading
