#include "factors/expectations/expectations.hpp"

#include <cstddef>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::expectations {

Points analyst_rating_momentum(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period) {
  Points out;
  const std::size_t w = period.value_or(90);
  auto filed = [](const FundamentalPoint& r) { return r.filing_date; };
  for (const auto& g : utils::sorted_groups(reports, &FundamentalPoint::symbol, filed)) {
    // The window spans w filings whether or not they carry a rating; it is
    // summed afresh, oldest first, so that each mean is the plain one.
    for (std::size_t i = w; i < g.size(); ++i) {
      if (!g[i]->data.rating) continue;
      double sum = 0.0;
      std::size_t count = 0;
      for (std::size_t k = i - w; k < i; ++k)
        if (const auto& rating = g[k]->data.rating) {
          sum += *rating;
          ++count;
        }
      if (count > 0)
        out.push_back({g[i]->symbol, g[i]->filing_date, *g[i]->data.rating - sum / static_cast<double>(count)});
    }
  }
  return out;
}

}  // namespace velmoric::factors::expectations
