// Value factors that other parts of the library call by name.
#pragma once

#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::value {

// market_cap / shareholders_equity, for reports with positive equity.
Points price_to_book(std::vector<FundamentalPoint> reports);
// market_cap / (operating_cash_flow - capital_expenditure), for reports with
// a positive free cash flow (an absent capital expenditure counts as 0).
Points price_to_free_cash_flow(std::vector<FundamentalPoint> reports);

// The factors below match each report with the close of the first bar at or
// after its filing date, and give one point per qualifying report in input
// order, dated by the filing date.

// dividends_per_share / close, where the close is positive.
Points dividend_yield(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);
// dcf / close - 1, where the close is positive.
Points margin_of_safety(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);
// close / eps, for reports with a positive eps; any close.
Points price_to_earnings(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);
// The same points judged: a priced report whose eps is 0 or below is there
// too, unsound and NaN.
JudgedPoints price_to_earnings_judged(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);

}  // namespace velmoric::factors::value
