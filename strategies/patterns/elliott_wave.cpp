/*
 * Checks the Elliott wave settings and series lengths itself, runs the wave detector and maps its
 * rounded codes to buys and sells, listed as elliott_wave_pattern. It sets no minimum bar count,
 * and it reads the codes in its own loop instead of through signals_of.
 */
#include "strategies/patterns/elliott_wave.hpp"

#include <cmath>

#include "indicators/patterns/phases.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::patterns::elliott_wave {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ElliottWaveConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  const std::size_t n = input.closes.size();
  // An absent opens, highs or lows passes; only a present series whose length differs from the
  // closes fails the first check.
  const auto differs = [&](const std::optional<StrategyInput::View>& s) { return s && s->size() != n; };
  const double w2 = *c->wave2_retracement, w4 = *c->wave4_retracement, w3 = *c->wave3_min_extension;
  const double tolerance = *c->retracement_tolerance;
  // Each pair is a failure condition and its message. The ranges match kBounds, so 0.618 for wave
  // 2 passes and 1.2 fails.
  if (auto ok = validate({{differs(input.lows) || differs(input.opens) || differs(input.highs),
                           "All input arrays must have equal length"},
                          {outside(w2, 0.3, 1.0) || outside(w4, 0.2, 0.8), "Retracement values out of range"},
                          {outside(w3, 1.0, 3.0), "Wave 3 extension out of range"},
                          {outside(*c->min_wave_separation, 2, 20) || outside(*c->lookaround, 1, 5),
                           "Wave separation or lookaround out of range"},
                          {outside(tolerance, 0.05, 0.3), "Retracement tolerance out of range"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  // The detector receives the wrapped optionals, not the checked values held in w2, w4, w3 and
  // tolerance.
  auto codes = indicators::patterns::elliott_wave(n, b.highs, b.lows, b.closes, c->wave2_retracement,
                                                  c->wave4_retracement, c->wave3_min_extension,
                                                  c->min_wave_separation, c->lookaround,
                                                  c->retracement_tolerance);
  if (!codes) return std::unexpected(StrategyError(std::move(codes.error())));
  // The codes are read by rounding, so +-2 (corrective) trade like +-1 and a
  // half already counts.
  Signals out;
  out.reserve(codes->size());
  // std::round takes halves away from zero, so 0.5 buys, -1.5 sells and 2.5 rounds to 3, which
  // gives nothing; NaN fails every comparison and gives nothing too.
  for (double v : *codes) {
    const double code = std::round(v);
    out.push_back(code >= 1.0 && code <= 2.0 ? 1 : (code <= -1.0 && code >= -2.0 ? -1 : 0));
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "wave2Retracement", "min": 0.3, "max": 1.0, "step": 0.05},
	{"param_name": "wave4Retracement", "min": 0.2, "max": 0.8, "step": 0.05},
	{"param_name": "wave3MinExtension", "min": 1.0, "max": 3.0, "step": 0.1},
	{"param_name": "minWaveSeparation", "min": 2.0, "max": 20.0, "step": 1.0},
	{"param_name": "lookaround", "min": 1.0, "max": 5.0, "step": 1.0},
	{"param_name": "retracementTolerance", "min": 0.05, "max": 0.3, "step": 0.025}
])";
constexpr StrategyInfo kInfo{
    "elliott_wave_pattern", "Elliott Wave Pattern Strategy", "patterns", timeframes::kHourlyToDaily,
    "Generates buy signals for impulse waves and sell signals for corrective waves",
    kBounds};
const Registrar kRegistrar{registration<ElliottWaveConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::elliott_wave
