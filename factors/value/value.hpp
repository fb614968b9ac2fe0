// Value factors that other parts of the library call by name.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::value {

// market_cap / shareholders_equity, for reports with positive equity.
Points price_to_book(std::vector<FundamentalPoint> reports);
// market_cap / (operating_cash_flow - capital_expenditure), for reports with
// a positive free cash flow (an absent capital expenditure counts as 0).
Points price_to_free_cash_flow(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::value
