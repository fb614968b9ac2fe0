// Growth factors over a window of reports whose length the caller sets, and
// the spread of revenue across the fiscal quarters. Windows and distances are
// counted in reports of one symbol, in filing-date order, whatever time lies
// between them; an absent count takes the factor's default.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::growth {

// The mean eps of the reports that carry one among the last `periods`
// (default 4), at each report that ends a full window.
Points eps_avg(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> periods);
// How many of the last `periods` (default 10) reports have a positive eps, at
// each report that ends a full window.
Points eps_positive_count(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> periods);
// (figure / figure `period` reports back)^(1 / period) - 1, against a positive
// base; `period` defaults to 5, and 0 compares nothing.
Points eps_growth_cagr(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period);
Points revenue_growth_cagr(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period);
// (best quarter's mean revenue - worst quarter's) / the mean of the four, for
// each symbol with at least 8 reports and revenue in every quarter, stamped
// with its latest report date.
Points revenue_seasonality(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::growth
