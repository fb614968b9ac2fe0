/*
 * Scores each symbol 1.0 or 0.0 on whether its recent reports all paid a dividend, by grouping the
 * reports by symbol, ordering each history by filing date and testing its latest reports.
 */
#include "factors/shareholder/dividends.hpp"

#include <algorithm>
#include <span>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::shareholder {

Points dividend_positive_10_years(std::vector<FundamentalPoint> reports) {
  static constexpr std::size_t kReports = 40;  // ten years of quarters
  Points out;
  for (const auto& history : utils::histories_by_symbol(reports, &FundamentalPoint::filing_date)) {
    // A history with fewer than 40 reports is tested whole. A group exists only once a report is
    // added, so history.back() below always has an element.
    const auto recent = std::span(history).last(std::min(history.size(), kReports));
    const bool paid = std::ranges::all_of(recent, [](const FundamentalPoint* r) {
      return r->data.dividends_per_share && *r->data.dividends_per_share > 0.0;
    });
    out.push_back(FactorPoint{history.back()->symbol, history.back()->filing_date, paid ? 1.0 : 0.0});
  }
  return out;
}

}  // namespace velmoric::factors::shareholder
