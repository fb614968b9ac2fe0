// Where a computation writes the series of its result: storage of the final
// length that the caller makes, one piece per series in the result record's
// field order. Python's arrays are made this way, so that a series is written
// once, neither zero-filled first nor scanned after.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators {

struct SeriesSink {
  std::function<double*(std::size_t length)> make;
  // Infinities are written as NaN, as Python receives the series of a record.
  bool nan_for_inf = false;
};

// Storage in the given series, in order.
inline SeriesSink vector_sink(std::initializer_list<Series*> series) {
  return {[targets = std::vector<Series*>(series), next = std::size_t{0}](std::size_t length) mutable {
            Series& s = *targets.at(next++);
            s.resize(length);
            return s.data();
          },
          false};
}

}  // namespace velmoric::indicators
