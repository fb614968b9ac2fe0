/*
 * Computes year-over-year growth of one named figure. The metric text picks a figure member,
 * reports are split by symbol and sorted by date, and each history is split again by fiscal
 * period. neighbour_growth then compares each report with the previous one in its period when
 * their dates are about a year apart.
 */
#include "factors/utils/growth.hpp"

namespace velmoric::factors::utils::growth {

namespace {

using rule::D;

// 335.25 and 395.25 days: a year, give or take a month, with both ends in.
constexpr double kYearMin = 28965600000.0, kYearMax = 34149600000.0;

// Both spellings of cost and expenses map to one member. Any other text gives nothing, and
// yoy_growth then returns no points.
std::optional<rule::Figure> metric_figure(std::string_view metric) {
  if (metric == "eps") return &D::eps;
  if (metric == "revenue") return &D::revenue;
  if (metric == "cost_and_expenses" || metric == "costAndExpenses") return &D::cost_and_expenses;
  return std::nullopt;
}

}  // namespace

Points yoy_growth(std::span<const FundamentalPoint> fundamentals, std::string_view metric) {
  const auto figure = metric_figure(metric);
  if (!figure) return {};
  const auto a_year_apart = [](const FundamentalPoint& earlier, const FundamentalPoint& later) {
    // Dates are in milliseconds, as the bounds are: a later report 365 days on gives a gap of
    // 31536000000, which lies inside the range.
    const double gap = later.date - earlier.date;
    return gap >= kYearMin && gap <= kYearMax;
  };
  Points out;
  // group_by keeps input order within a group, so splitting the sorted history by period leaves
  // each period's reports in date order.
  for (const auto& history : histories_by_symbol(fundamentals, &FundamentalPoint::date))
    for (const auto& period : group_by(history, &FundamentalPoint::period))
      neighbour_growth(period, rule::fig(*figure), out, a_year_apart);
  return out;
}

}  // namespace velmoric::factors::utils::growth
