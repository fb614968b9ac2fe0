// The Revin ribbons midline as a trend filter: a close above the midline
// goes long, one below it short, with a forgiveness band around the midline
// and a cooldown after too many quick direction changes. Signals mark the
// changes only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

// Each field is optional and spec supplies its default. run dereferences every field after
// read_config_with_defaults, so it depends on spec covering each member.
struct RevinRibbonsStrategyConfig {
  // Midline period passed to the ribbons indicator; run accepts 2 to 100.
  std::optional<std::uint32_t> period;
  // Second period passed to the ribbons indicator; run accepts 2 to 100.
  std::optional<std::uint32_t> atr_period;
  // Multipliers for the three band pairs. run rejects any of the three outside 0.1 to 10, but only
  // the R1 and S1 bands drive signals.
  std::optional<double> s1_mult;
  std::optional<double> s2_mult;
  std::optional<double> s3_mult;
  // A percentage of R1 - S1 from 0 to 100. At 0, any close off the midline counts as a side.
  std::optional<double> midline_forgiveness_pct;
  // A run of quick flips that reaches this count starts a cooldown. run does not range-check it,
  // and 0 or 1 makes every flip start one.
  std::optional<std::uint32_t> max_consecutive_flips;
  // Bars skipped once a cooldown starts; 0 gives a cooldown that skips nothing.
  std::optional<std::uint32_t> cooldown_bars;
  // When true, every skipped bar of a cooldown clears the held direction, so the next signal after
  // the cooldown is free to repeat the old side.
  std::optional<bool> exit_flat_on_cooldown;

  static constexpr auto spec() {
    using R = RevinRibbonsStrategyConfig;
    return config::record<R>(
        "RevinRibbonsStrategyConfig",
        "Revin Ribbons Strategy configuration: an open approximation of an outside Revin Ribbons midline trend "
        "system.\n\n"
        "A close above the midline is a long bias and a close below it a short bias; the cooldown, flip and "
        "forgiveness filters are simplified against that outside system.\n"
        "- `midline_forgiveness_pct` is a percentage of the band width (R1 - S1), not of the price.\n"
        "- `max_consecutive_flips` and `cooldown_bars` gate the churn around the midline.\n"
        "- `exit_flat_on_cooldown` decides whether a cooldown forces the flat state.",
        config::field("period", &R::period, 20u, "Midline EMA period (default 20)."),
        config::field("atrPeriod", &R::atr_period, 14u, "ATR period (default 14)."),
        config::field("s1Mult", &R::s1_mult, 1.5, "S1/R1 multiplier (default 1.5)."),
        config::field("s2Mult", &R::s2_mult, 2.5, "S2/R2 multiplier (default 2.5)."),
        config::field("s3Mult", &R::s3_mult, 3.5, "S3/R3 multiplier (default 3.5)."),
        config::field("midlineForgivenessPct", &R::midline_forgiveness_pct, 0.0,
                      "Forgiveness as % of band width before a midline flip counts (default 0 = no forgiveness)."),
        config::field("maxConsecutiveFlips", &R::max_consecutive_flips, 3u,
                      "Max direction flips before cooldown triggers (default 3)."),
        config::field("cooldownBars", &R::cooldown_bars, 5u, "Bars to wait after max flips (default 5)."),
        config::field("exitFlatOnCooldown", &R::exit_flat_on_cooldown, true,
                      "If true, exit to flat during cooldown; if false, hold position through cooldown (default "
                      "true)."));
  }
};

namespace revin_ribbons_strategy {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace revin_ribbons_strategy

}  // namespace velmoric::strategies::volatility
