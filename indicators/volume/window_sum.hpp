// A sum whose terms enter and leave in any order, kept without rescanning
// yet matching a fresh sum of the terms present: finite terms in a
// compensated sum, non-finite ones tallied, and exactly 0 whenever every term
// present is 0, whatever earlier terms left in the compensation.
#pragma once

#include <cstddef>

#include "indicators/internal/window.hpp"

namespace velmoric::indicators::volume::detail {

class WindowSum {
 public:
  void enter(double x) { change(tally_.enter(x), 1); }
  // x must be a term that entered, bit for bit.
  void leave(double x) { change(tally_.leave(x), -1); }
  double value() const { return tally_.resolve(nonzero_ == 0 ? 0.0 : sum_.value()); }

 private:
  void change(double finite, std::ptrdiff_t step) {
    if (finite == 0.0) return;
    nonzero_ += step;
    sum_.add(static_cast<double>(step) * finite);
    if (nonzero_ == 0) sum_ = {};
  }

  internal::NonFiniteTally tally_;
  internal::CompensatedSum sum_;
  std::ptrdiff_t nonzero_ = 0;
};

}  // namespace velmoric::indicators::volume::detail
