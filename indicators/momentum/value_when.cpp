#include "indicators/momentum/value_when.hpp"

#include <algorithm>
#include <vector>

namespace velmoric::indicators::momentum {

Series value_when(In condition, In source, std::optional<std::uint32_t> occurrence) {
  const std::size_t n = std::min(condition.size(), source.size());
  const std::size_t k = occurrence.value_or(1);
  Series out(n, kNaN);
  if (k == 0) return out;
  // The true bars so far, oldest first: the k-th most recent is k from the end.
  std::vector<std::size_t> hits;
  for (std::size_t i = 0; i < n; ++i) {
    if (condition[i] != 0.0) hits.push_back(i);
    if (hits.size() >= k) out[i] = source[hits[hits.size() - k]];
  }
  return out;
}

}  // namespace velmoric::indicators::momentum
