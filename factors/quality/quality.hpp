// Quality factors that other parts of the library call by name.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::quality {

// net_income / shareholders_equity, for reports whose equity is not 0.
Points return_on_equity(std::vector<FundamentalPoint> reports);
// total_liabilities / shareholders_equity, for reports whose equity is not 0.
Points debt_to_equity(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::quality
