/*
 * Revin ribbons trend strategy. run checks the config and takes the midline and the R1 and S1
 * bands from the ribbons indicator. It then walks the bars once, keeping a FlipState: the held
 * direction, a cooldown counter, the length of the current run of quick flips, and the bar of the
 * last flip. A bar signals only when its close leaves the forgiveness band on the side opposite
 * the held direction. A run of too many quick flips starts a cooldown, during which bars are
 * skipped.
 */
#include "strategies/volatility/revin_ribbons_strategy.hpp"

#include <cmath>

#include "indicators/volatility/revin_ribbons.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::revin_ribbons_strategy {

namespace {

// The flip filter carried from bar to bar.
struct FlipState {
  std::int8_t direction = 0;  // 1 long, -1 short, 0 flat
  // Bars still to skip. It is set to cooldown_bars when a run of flips reaches max_flips.
  std::uint64_t cooldown = 0;
  // Length of the current run of flips, each within window bars of the one before.
  std::uint64_t flips = 0;
  // Empty until the first flip, so the first flip always starts a run of 1.
  std::optional<std::size_t> last_flip;
};

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RevinRibbonsStrategyConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period, atr_period = *c->atr_period;
  const double forgiveness = *c->midline_forgiveness_pct;
  if (auto ok = validate({{outside(period, 2, 100), "Revin Ribbons period must be between 2 and 100"},
                          {outside(atr_period, 2, 100), "Revin Ribbons atr_period must be between 2 and 100"},
                          {outside(*c->s1_mult, 0.1, 10.0) || outside(*c->s2_mult, 0.1, 10.0) ||
                               outside(*c->s3_mult, 0.1, 10.0),
                           "Revin Ribbons multipliers must be between 0.1 and 10"},
                          {outside(forgiveness, 0.0, 100.0), "midline_forgiveness_pct must be between 0 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto closes = input.closes;
  auto ribbons = indicators::volatility::revin_ribbons(
      or_closes(input.highs, input), or_closes(input.lows, input), closes,
      indicators::volatility::RevinRibbonsConfig{period, atr_period, c->s1_mult, c->s2_mult, c->s3_mult});
  if (!ribbons) return std::unexpected(StrategyError(std::move(ribbons.error())));
  // Only the midline and the first band pair are read; the other bands play no part in the
  // signals.
  const auto &midline = ribbons->midline, &r1 = ribbons->r1, &s1 = ribbons->s1;

  // Direction changes closer together than this count as one run of flips.
  const std::size_t window = period >= 3 ? 2 * std::size_t{period} : 5;
  // The forgiveness is a percentage of the R1 - S1 width, so 10 becomes a share of 0.1.
  const double share = forgiveness / 100.0;
  const std::uint64_t max_flips = *c->max_consecutive_flips, cooldown_bars = *c->cooldown_bars;
  const bool flat_on_cooldown = *c->exit_flat_on_cooldown;

  const std::size_t n = closes.size();
  Signals out(n, 0);
  FlipState st;
  for (std::size_t i = 0; i < n; ++i) {
    const double m = midline[i], r = r1[i], s = s1[i], close = closes[i];
    // A bar with any NaN input is skipped entirely: it neither counts down the cooldown nor can
    // flip.
    if (std::isnan(m) || std::isnan(r) || std::isnan(s) || std::isnan(close)) continue;
    // During cooldown a bar only counts down. If exit_flat_on_cooldown is set, the direction is
    // cleared, so the first side seen afterwards counts as a change even if it matches the old
    // direction.
    if (st.cooldown > 0) {
      --st.cooldown;
      if (flat_on_cooldown) st.direction = 0;
      continue;
    }
    const double band = share * std::abs(r - s);
    // Example: midline 100, R1 110, S1 90 and forgiveness 10% give a band of 2. A close above 102
    // is 1, one below 98 is -1, and anything between is 0.
    const std::int8_t side = close > m + band ? 1 : close < m - band ? -1 : 0;
    if (side == 0 || side == st.direction) continue;
    // A flip within window bars of the previous one extends the run. i never falls below
    // last_flip, so the unsigned subtraction cannot wrap.
    const std::uint64_t run = st.last_flip && i - *st.last_flip <= window ? st.flips + 1 : 1;
    // Example with max_flips 3: the first two flips set the count to 1 and 2. The third reaches 3,
    // resets the count and starts the cooldown, and the flip is still emitted. With max_flips 0 or
    // 1, every flip starts a cooldown.
    if (run < max_flips) {
      st.flips = run;
    } else {
      st.flips = 0;
      st.cooldown = cooldown_bars;
    }
    st.last_flip = i;
    st.direction = side;
    out[i] = side;
  }
  return out;
}

namespace {
// Tuning ranges for the optimiser. They are narrower than the limits run enforces.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "atrPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "midlineForgivenessPct", "min": 0.0, "max": 50.0, "step": 5.0},
		{"param_name": "maxConsecutiveFlips", "min": 1.0, "max": 5.0, "step": 1.0},
		{"param_name": "cooldownBars", "min": 0.0, "max": 20.0, "step": 1.0}
	])";
constexpr StrategyInfo kInfo{
    "revin_ribbons_strategy", "Revin Ribbons Strategy", "volatility", timeframes::kHourlyToDaily,
    "Open approximation of Revin Ribbons midline flip system: close>midline long, close<midline short, with "
    "forgiveness/cooldown filters and optional flat-on-cooldown. Loses in chop, captures trends.",
    kBounds};
const Registrar kRegistrar{registration<RevinRibbonsStrategyConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::revin_ribbons_strategy
