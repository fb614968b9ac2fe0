#include "strategies/velmorics/value_momentum.hpp"

#include <cmath>
#include <limits>

#include "factors/value/value.hpp"
#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/velmorics/as_of.hpp"
#include "strategies/velmorics/bars.hpp"

namespace velmoric::strategies::velmorics {

namespace {
// What a ratio that must lie below a threshold counts as before any report:
// never below a finite threshold.
constexpr double kUnknownRatio = std::numeric_limits<double>::max();
}  // namespace

Signals value_momentum_pattern_strategy(std::vector<records::FundamentalPoint> reports,
                                        std::vector<records::Bar> bars,
                                        std::optional<ValueMomentumPatternConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size();
  Signals out(n, 0);
  if (reports.empty()) return out;
  const auto pattern = indicators::patterns::head_and_shoulders(
      n, column(bars, &records::Bar::high), column(bars, &records::Bar::low), n, *c.pattern_min_distance,
      *c.pattern_tolerance, 0.005);
  if (!pattern) return out;
  const AsOf pfcf(factors::value::price_to_free_cash_flow(std::move(reports)));
  for (std::size_t i = 0; i < n && i < pattern->size(); ++i)
    if (std::fabs((*pattern)[i] - 1.0) < 0.5) out[i] = pfcf.at_or(bars[i].time, kUnknownRatio) < *c.pfcf_threshold;
  return out;
}

}  // namespace velmoric::strategies::velmorics
