/*
 * Builds a time-sorted list of bar closes once, then answers each filing date by binary search for
 * the first bar at or after it.
 */
#include "factors/utils/prices.hpp"

#include <algorithm>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::utils {

MatchedCloses::MatchedCloses(std::vector<Bar> bars) {
  sorted_.reserve(bars.size());
  // Only time and close are kept, so a sort moves two doubles per bar rather than whole bars.
  for (const auto& b : bars) sorted_.push_back({b.time, b.close});
  // Price lists mostly come in time order already.
  const auto by_time = [](const TimedClose& x, const TimedClose& y) { return earlier(x.time, y.time); };
  if (!std::ranges::is_sorted(sorted_, by_time)) std::ranges::stable_sort(sorted_, by_time);
}

std::optional<double> MatchedCloses::at_or_after(double filing_date) const {
  auto at = first_at_or_after(sorted_, filing_date, &TimedClose::time);
  // A filing date after the last bar, or a NaN filing date, reaches here and gives nothing.
  if (at == sorted_.end()) return std::nullopt;
  return at->close;
}

}  // namespace velmoric::factors::utils
