#include "strategies/fundamentals/factor_screens.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace velmoric::strategies::fundamentals {

void ClassicValueStrategy::mark(std::span<const Record> records, const Config& c, std::span<std::int8_t> flags) {
  std::size_t n = 0;
  for (const Record& r : records) n += r.value > 0.0 ? 1 : 0;
  double cut = std::numeric_limits<double>::max();
  const std::uint64_t q = std::max<std::uint32_t>(*c.quartile, 1u);
  if (n > 0 && q < 4) {
    std::vector<double> positive;
    positive.reserve(n);
    for (const Record& r : records)
      if (r.value > 0.0) positive.push_back(r.value);
    // ceil(q * n / 4) is at least 1 and at most n here; only its rank matters,
    // so a selection does what a full sort would.
    const std::size_t admitted = static_cast<std::size_t>((q * n + 3) / 4);
    auto at = positive.begin() + static_cast<std::ptrdiff_t>(admitted - 1);
    std::nth_element(positive.begin(), at, positive.end());
    cut = *at;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double v = records[i].value;
    flags[i] = v > 0.0 && v <= cut ? 1 : 0;
  }
}

}  // namespace velmoric::strategies::fundamentals
