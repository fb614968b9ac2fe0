/*
 * Exposes value factors by name. Two of them run rows of the value ratio table, found by id at
 * compile time. The other four use match_closes to pair each report with the close of the first
 * bar at or after its filing date.
 */
#include "factors/value/value.hpp"

#include "factors/utils/prices.hpp"
#include "factors/value/ratios.hpp"

namespace velmoric::factors::value {

Points price_to_book(std::vector<FundamentalPoint> reports) {
  // row_index is evaluated as a constant. An id absent from the table yields the tuple size, and
  // std::get with that index does not compile.
  return std::get<row_index(ratios, "price_to_book")>(ratios).run(std::move(reports));
}

Points price_to_free_cash_flow(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "price_to_free_cash_flow")>(ratios).run(std::move(reports));
}

using records::Bar;
using rule::D;
using utils::CloseGuard;

Points dividend_yield(std::vector<FundamentalPoint> reports, std::vector<Bar> bars) {
  return utils::match_closes(std::move(reports), std::move(bars), rule::fig(&D::dividends_per_share),
                             CloseGuard::Positive, [](double dps, double close) { return dps / close; });
}

Points margin_of_safety(std::vector<FundamentalPoint> reports, std::vector<Bar> bars) {
  // A dcf of 150 against a close of 100 gives 0.5. Any dcf below the close gives a negative value.
  return utils::match_closes(std::move(reports), std::move(bars), rule::fig(&D::dcf), CloseGuard::Positive,
                             [](double dcf, double close) { return dcf / close + -1.0; });
}

namespace {
// Marking eps as the ratio's base lets the judged run learn when eps is 0 or below. The plain run
// still drops those reports.
constexpr auto positive_eps = rule::base(rule::positive(rule::fig(&D::eps)));
double close_over_eps(double eps, double close) { return close / eps; }
}  // namespace

Points price_to_earnings(std::vector<FundamentalPoint> reports, std::vector<Bar> bars) {
  // There is no close guard, so a close of 0 or below still gives a point as long as eps is
  // positive.
  return utils::match_closes(std::move(reports), std::move(bars), positive_eps, CloseGuard::None, &close_over_eps);
}

JudgedPoints price_to_earnings_judged(std::vector<FundamentalPoint> reports, std::vector<Bar> bars) {
  return utils::match_closes<JudgedPoint>(std::move(reports), std::move(bars), positive_eps, CloseGuard::None,
                                          &close_over_eps);
}

}  // namespace velmoric::factors::value
