// Factors on what analysts expect of a company.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::expectations {

// A report's rating minus the mean of the ratings present among the
// `period` (default 90) filings of its symbol before it.
Points analyst_rating_momentum(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period);

}  // namespace velmoric::factors::expectations
