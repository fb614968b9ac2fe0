// Growth across a company's history of reports: each symbol's reports in
// filing order (stable), symbols in first-appearance order, the points of
// one symbol together and dated by the filing date of the later report.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::growth {

// EPS growth from each report to the next one filed, whatever lies between.
Points eps_growth_qo_q(std::vector<FundamentalPoint> reports);
// The same points as eps_growth_qo_q.
Points growth_eps(std::vector<FundamentalPoint> reports);
// Free cash flow (operating cash flow less capital expenditure, absent as 0)
// growth from each report to the next.
Points free_cash_flow_growth(std::vector<FundamentalPoint> reports);
// The yearly rate at which EPS, from a positive first report, compounds to
// the last report's; one point per symbol.
Points eps_growth_10_year(std::vector<FundamentalPoint> reports);
// The same rate for the share count.
Points share_count_growth(std::vector<FundamentalPoint> reports);
// The rate per report at which revenue per share compounds from five reports
// back, from the sixth report of a symbol on.
Points five_y_revenue_growth_per_share(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::growth
