// REIT factors that other parts of the library call by name.
#pragma once

#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::reit {

// close / affo_per_share, the close of the first bar at or after the filing
// date, for reports with a positive affo_per_share where that close is
// positive. One point per qualifying report, in input order.
Points price_to_affo(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);

}  // namespace velmoric::factors::reit
