// Dividend history factors.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::shareholder {

// 1.0 for a symbol whose 40 latest reports by filing date (or all, when it
// has fewer) each carry a positive dividend per share, else 0.0; one point
// per symbol, dated by its latest filing, symbols in first-appearance order.
Points dividend_positive_10_years(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::shareholder
