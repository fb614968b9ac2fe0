// Quality factors that other parts of the library call by name.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::quality {

// net_income / shareholders_equity, for reports whose equity is not 0.
Points return_on_equity(std::vector<FundamentalPoint> reports);
// total_liabilities / shareholders_equity, for reports whose equity is not 0.
Points debt_to_equity(std::vector<FundamentalPoint> reports);
// The same points judged: unsound where the equity is 0 or below, and a
// report of equity 0 is there too, valued NaN.
JudgedPoints return_on_equity_judged(std::vector<FundamentalPoint> reports);
JudgedPoints debt_to_equity_judged(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::quality
