/*
 * Scores each fundamental report against a close and turns the count of criteria it meets into a
 * 0/1 flag. Both strategies resolve their optional configuration to defaults and hand a counting
 * lambda to `paired`. `paired` walks reports and bars together up to the shorter list. Each
 * criterion adds one to the count through an unsigned conversion of a bool, so a flag needs
 * `min_criteria_met` of three criteria.
 */
#include "strategies/fundamentals/value_cores.hpp"

#include <algorithm>

namespace velmoric::strategies::fundamentals::value {

namespace {

// Flags each paired report whose count of met criteria reaches `need`.
template <class Count>
Signals paired(const std::vector<records::FundamentalPoint>& reports, const std::vector<records::Bar>& bars,
               std::uint32_t need, Count count) {
  Signals out(reports.size(), 0);
  const std::size_t m = std::min(reports.size(), bars.size());
  // A `need` of 0 flags every paired report, since any count is at least 0; a `need` of 4 or more
  // flags none, since at most three criteria can be met.
  for (std::size_t i = 0; i < m; ++i) out[i] = count(reports[i].data, bars[i].close) >= need ? 1 : 0;
  return out;
}

}  // namespace

Signals intrinsic_value_multi_metric_strategy(std::vector<records::FundamentalPoint> reports,
                                              std::vector<records::Bar> bars,
                                              std::optional<IntrinsicValueMultiMetricConfig> config) {
  const auto c = config::resolve(config);
  // With the default margin 0.2 the buy price is 0.8 of the value: with a dcf of 100, a close of
  // 79 meets the first test and a close of 81 does not.
  const double buy_fraction = 1.0 - *c.margin_of_safety;
  const double floor = *c.min_intrinsic_value;
  return paired(reports, bars, *c.min_criteria_met, [&](const records::FundamentalPointData& d, double close) {
    // A report without a dcf meets no criterion, so it is flagged only when `need` is 0.
    if (!d.dcf) return 0u;
    const double v = *d.dcf;
    // With a dcf of 100, floor 0, close 90 and margin 0.2: 80 > 90 fails, while 100 > 0 and 100 >
    // 90 pass. The count of 2 is flagged at the default need of 2.
    return unsigned{buy_fraction * v > close} + unsigned{v > floor} + unsigned{v > close};
  });
}

Signals margin_of_safety_target_price_strategy(std::vector<records::FundamentalPoint> reports,
                                               std::vector<records::Bar> bars,
                                               std::optional<MarginOfSafetyTargetPriceConfig> config) {
  const auto c = config::resolve(config);
  const double upside = *c.upside_threshold;
  return paired(reports, bars, *c.min_criteria_met, [&](const records::FundamentalPointData& d, double close) {
    const auto& t = d.analyst_target_price;
    // The quotient only once the target lies above the close: a zero close
    // then gives +infinity, which counts as upside.
    const bool up = t && *t > close && (*t - close) / close > upside;
    // A target alone already counts 1. With target 130, close 100 and the default threshold 0.2,
    // the upside of 0.3 adds 1, so the count of 2 flags even without a positive rating.
    return unsigned{t.has_value()} + unsigned{up} + unsigned{d.rating && *d.rating > 0.0};
  });
}

}  // namespace velmoric::strategies::fundamentals::value
