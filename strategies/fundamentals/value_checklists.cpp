/*
 * Holds the rules behind the value checklists' rule criteria. Each one reads a single report's
 * figures and, in the stress tests, the level that the checklist's prepare computed from its
 * config.
 */
#include "strategies/fundamentals/value_checklists.hpp"

#include "core/text.hpp"
#include "strategies/fundamentals/ratios.hpp"

namespace velmoric::strategies::fundamentals {

std::optional<double> WaccVsRoicSpread::spread(const Record& r) {
  const auto& d = r.data;
  const auto roe = figures::return_on_equity.eval(d);
  if (!roe || !d.interest_expense) return std::nullopt;
  // Without reported debt, or without capital above zero, the interest gives
  // no cost the return must beat.
  const auto capital = d.total_debt ? std::optional(*d.total_debt + *d.shareholders_equity) : std::nullopt;
  // When ratio yields no value, the cost counts as 0 and the spread is the whole return. For
  // example, ROE 0.18 less interest 5 over capital 100 gives 0.13.
  return *roe - ratio(d.interest_expense, capital, Divisor::Positive).value_or(0.0);
}

bool WaccVsRoicSpread::return_above_cost(const Record& r, const Config&) {
  const auto s = spread(r);
  return s && *s > 0.0;
}

bool WaccVsRoicSpread::spread_above_floor(const Record& r, const Config& c) {
  const auto s = spread(r);
  return s && *s > *c.min_spread;
}

std::optional<std::string> DebtEbitdarStressTest::check(const Config& c) {
  // A cut of all EBITDA or more would turn the stress test inside out.
  const double r = *c.stress_ebitdar_reduction;
  // Accepting only [0, 1) keeps the stress level 1 - r above zero for the division in
  // stressed_leverage.
  if (r >= 0.0 && r < 1.0) return std::nullopt;
  return "invalid config: stressEbitdarReduction must lie in [0, 1), got " + text::float_text(r);
}

bool DebtEbitdarStressTest::stressed_leverage(const Record& r, const Context& c) {
  const auto leverage = figures::debt_to_ebitda.eval(r.data);
  return leverage && *leverage / c.level < 6.0;
}

bool NetCashPositionToggle::net_cash_or_low_leverage(const Record& r, const Config& c) {
  const auto cash = figures::net_cash.eval(r.data);
  // Enough net cash passes at once; otherwise debt to equity decides.
  if (cash && *cash > *c.min_net_cash) return true;
  const auto leverage = figures::debt_to_equity.eval(r.data);
  return leverage && *leverage < *c.max_debt_to_equity;
}

bool QuickRatioStressTest::stressed_quick_ratio(const Record& r, const Context& c) {
  const auto quick = figures::quick_ratio.eval(r.data);
  // At level 0.8 this needs a quick ratio above 1.25.
  return quick && c.level * *quick > 1.0;
}

}  // namespace velmoric::strategies::fundamentals
