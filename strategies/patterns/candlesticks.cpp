/*
 * Runs the candlestick strategy for one pattern chosen by name. run reads the config and detect
 * maps the name onto the matching detector with the settings it uses. An unknown name becomes a
 * config error that lists every accepted name. Registration is assembled by hand so that the local
 * defaults function, which adds the numeric keys with no defaults, is the one recorded.
 */
#include "strategies/patterns/candlesticks.hpp"

#include <string>

#include "indicators/patterns/candlesticks.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::candlesticks {

namespace {
// The bounds are shared by the defaults object and the registered info.
constexpr std::string_view kBounds = R"([
	{"param_name": "bodyRatio", "min": 0.0, "max": 0.5, "step": 0.05},
	{"param_name": "shadowMultiplier", "min": 1.0, "max": 4.0, "step": 0.5},
	{"param_name": "trendBars", "min": 2, "max": 10, "step": 1},
	{"param_name": "minBodyRatio", "min": 0.1, "max": 0.9, "step": 0.1},
	{"param_name": "shadowTolerance", "min": 0.0, "max": 0.01, "step": 0.0005}
])";
}  // namespace

namespace {

using indicators::patterns::candlesticks::Doji;
namespace cs = indicators::patterns::candlesticks;

// Used only in the unknown-pattern message. It lists the same 21 names that detect accepts, so any
// change to one must be made to the other.
constexpr std::string_view kPatterns =
    "hammer, inverted_hammer, hanging_man, shooting_star, spinning_top, long_legged_doji, dragonfly_doji, "
    "gravestone_doji, bullish_harami, bearish_harami, piercing_line, dark_cloud_cover, tweezer_bottom, tweezer_top, "
    "three_white_soldiers, three_black_crows, three_inside_up, three_inside_down, three_outside_up, "
    "three_outside_down, abandoned_baby";

// The numeric fields reach the detectors as given: each pattern applies its
// own defaults to the absent ones.
std::optional<indicators::Result<indicators::Series>> detect(std::string_view pattern, const CandlestickConfig& c,
                                                             const PatternBars& b) {
  // Short names for the four series keep the 21 detector calls below readable.
  const auto o = b.opens, h = b.highs, l = b.lows, x = b.closes;
  // The flags select the variant: hammer is (true, true), inverted hammer (true, false), hanging
  // man (false, true) and shooting star (false, false).
  const auto hammer = [&](bool bullish, bool lower) {
    return cs::hammer_like(o, h, l, x, c.body_ratio, c.shadow_multiplier, c.trend_bars, bullish, lower);
  };
  // All four doji-family patterns share one detector and differ only in the Doji kind.
  const auto doji = [&](Doji kind) {
    return cs::doji(o, h, l, x, c.body_ratio, c.shadow_multiplier, c.trend_bars, kind);
  };
  // Names are compared exactly, so "Hammer" or " hammer" falls through to nullopt.
  if (pattern == "hammer") return hammer(true, true);
  if (pattern == "inverted_hammer") return hammer(true, false);
  if (pattern == "hanging_man") return hammer(false, true);
  if (pattern == "shooting_star") return hammer(false, false);
  if (pattern == "spinning_top") return doji(Doji::SpinningTop);
  if (pattern == "long_legged_doji") return doji(Doji::LongLegged);
  if (pattern == "dragonfly_doji") return doji(Doji::Dragonfly);
  if (pattern == "gravestone_doji") return doji(Doji::Gravestone);
  // The later detectors each take just the settings they use, for example tweezers only
  // shadow_tolerance and piercing and dark cloud none at all.
  if (pattern == "bullish_harami") return cs::harami(o, h, l, x, c.body_ratio, true);
  if (pattern == "bearish_harami") return cs::harami(o, h, l, x, c.body_ratio, false);
  if (pattern == "piercing_line") return cs::piercing_dark_cloud(o, h, l, x, true);
  if (pattern == "dark_cloud_cover") return cs::piercing_dark_cloud(o, h, l, x, false);
  if (pattern == "tweezer_bottom") return cs::tweezer(o, h, l, x, c.shadow_tolerance, true);
  if (pattern == "tweezer_top") return cs::tweezer(o, h, l, x, c.shadow_tolerance, false);
  if (pattern == "three_white_soldiers") return cs::three_soldiers_crows(o, h, l, x, c.min_body_ratio, true);
  if (pattern == "three_black_crows") return cs::three_soldiers_crows(o, h, l, x, c.min_body_ratio, false);
  if (pattern == "three_inside_up") return cs::three_inside(o, h, l, x, c.min_body_ratio, true);
  if (pattern == "three_inside_down") return cs::three_inside(o, h, l, x, c.min_body_ratio, false);
  if (pattern == "three_outside_up") return cs::three_outside(o, h, l, x, c.min_body_ratio, true);
  if (pattern == "three_outside_down") return cs::three_outside(o, h, l, x, c.min_body_ratio, false);
  if (pattern == "abandoned_baby") return cs::abandoned_baby(o, h, l, x, c.body_ratio, c.min_body_ratio);
  // An empty outer optional means the name is unknown. A detector failure comes back instead
  // inside the inner Result.
  return std::nullopt;
}

// The numeric fields have no default of their own, so the defaults show them
// as null.
json::Value defaults() {
  // Only fields that have a default appear in this object, which here is just pattern.
  json::Value params = config::defaults_json<CandlestickConfig>();
  // A try_emplace with only a key adds each missing field with a default-constructed value and
  // leaves an existing key, such as pattern, as it was.
  for (std::string_view key : config::detail::keys_of(config::spec_of<CandlestickConfig>()))
    params.as_object().try_emplace(std::string(key));
  // defaults_object combines the filled parameters with the search bounds.
  return defaults_object(std::move(params), kBounds);
}

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CandlestickConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // pattern always has the default "hammer" when none is given.
  const std::string& pattern = *c->pattern;
  const PatternBars b = pattern_bars(input);
  // detect receives the optional numeric fields as they are, absent ones included.
  auto found = detect(pattern, *c, b);
  if (!found)
    return std::unexpected(StrategyError::config("Unknown candlestick pattern '" + pattern +
                                                 "'. Valid patterns: " + std::string(kPatterns)));
  // A detector error inside found is passed through to signals_of with the rest of the result.
  return signals_of(std::move(*found));
}

namespace {
constexpr StrategyInfo kInfo{
    "candlestick_reversal", "Candlestick Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects Japanese candlestick reversal patterns selected via the pattern parameter",
    kBounds};
// The record is built field by field from kInfo, with &defaults in the defaults slot, the
// generated schema for CandlestickConfig, and "signal" as the final argument.
const StrategyRegistration kRecord{kInfo.id, kInfo.name, kInfo.category, kInfo.default_timeframes,
                                   kInfo.description, &run, &defaults, &strategy_schema<CandlestickConfig>, "signal"};
const Registrar kRegistrar{kRecord};
}  // namespace

}  // namespace velmoric::strategies::patterns::candlesticks
