// Factors on single corporate events.
#pragma once

#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::event {

using records::EarningsReportPoint;

// (eps_actual - eps_estimated) / |eps_estimated| for each report with a
// non-zero estimate, in input order, stamped with the report's date.
Points earnings_surprise(std::vector<EarningsReportPoint> reports);

}  // namespace velmoric::factors::event
