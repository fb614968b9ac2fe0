// What analysts expect of the price.
#pragma once

#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::expectations {

// (analyst_target_price - close) / close, the close of the first bar at or
// after the filing date, where that close is positive. One point per
// qualifying report, in input order.
Points analyst_target_upside(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars);

}  // namespace velmoric::factors::expectations
