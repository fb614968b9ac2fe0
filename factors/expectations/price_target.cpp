/*
 * Pairs each report's analyst target price with a close through utils::match_closes and returns
 * the fractional upside.
 */
#include "factors/expectations/price_target.hpp"

#include "factors/utils/prices.hpp"

namespace velmoric::factors::expectations {

Points analyst_target_upside(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars) {
  // The close is the divisor, so CloseGuard::Positive keeps it above zero; e.g. target 120 and
  // close 100 give 0.2.
  return utils::match_closes(std::move(reports), std::move(bars), rule::fig(&rule::D::analyst_target_price),
                             utils::CloseGuard::Positive,
                             [](double target, double close) { return (target - close) / close; });
}

}  // namespace velmoric::factors::expectations
