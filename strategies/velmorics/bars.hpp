// What the multi-input cores take from a bar list: one field of every bar,
// in list order.
#pragma once

#include <span>
#include <vector>

#include "core/records.hpp"

namespace velmoric::strategies::velmorics {

inline std::vector<double> column(std::span<const records::Bar> bars, double records::Bar::* field) {
  std::vector<double> out;
  out.reserve(bars.size());
  for (const auto& b : bars) out.push_back(b.*field);
  return out;
}

}  // namespace velmoric::strategies::velmorics
