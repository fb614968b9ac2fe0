/*
 * Resolves the configured metric names of a top-quartile screen into table indices, once per call.
 */
#include "strategies/fundamentals/growth_screens.hpp"

namespace velmoric::strategies::fundamentals {

TopQuartileStrategy::Context TopQuartileStrategy::prepare(const Config& c) {
  const std::vector<std::string>& names = *c.metrics;
  Context out;
  out.entries.reserve(names.size());
  for (const std::string& name : names) {
    std::size_t k = 0;
    while (k < metrics.size() && metrics[k].name != name) ++k;
    out.entries.push_back(k);
  }
  // Half of the entries, rounded up.
  const std::size_t n = names.size();
  // Five names need 3 and four names need 2. A name not found in metrics is stored as
  // metrics.size().
  out.need = n - n / 2;
  return out;
}

}  // namespace velmoric::strategies::fundamentals
