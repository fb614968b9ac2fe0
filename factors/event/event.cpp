/*
 * Turns each earnings report into a surprise ratio, moving the symbol out of the consumed input.
 */
#include "factors/event/event.hpp"

#include <cmath>

namespace velmoric::factors::event {

Points earnings_surprise(std::vector<EarningsReportPoint> reports) {
  Points out;
  out.reserve(reports.size());
  // Dividing by |estimate| keeps a beat positive; e.g. actual -1 against estimate -2 gives +0.5.
  for (auto& r : reports)
    if (r.eps_estimated != 0.0)
      out.push_back({std::move(r.symbol), r.date, (r.eps_actual - r.eps_estimated) / std::abs(r.eps_estimated)});
  return out;
}

}  // namespace velmoric::factors::event
