// A dated series read at bars: the value a bar sees is that of the latest
// observation dated at or before the bar's time. Observations of equal date
// resolve to the one standing last in the series; dates rank by the IEEE
// total order (so +0.0 ranks above -0.0); a NaN date is never seen and a NaN
// bar time sees nothing. The series is sorted once and every bar is a binary
// search, which gives the same answer as a scan of the whole series per bar.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::strategies::velmorics {

class AsOf {
 public:
  struct Observation {
    double date;
    double value;
  };

  AsOf() = default;
  // The observations in series order.
  explicit AsOf(std::span<const Observation> series);
  // A factor series as the factor functions return it; the symbols play no part.
  explicit AsOf(std::span<const records::FactorPoint> series);
  // A judged factor series: an unsound point is seen as NaN, which fails every
  // test, so while it is the latest no earlier value stands in for it.
  explicit AsOf(std::span<const factors::JudgedPoint> series);
  // The on-chain points of one metric (matched byte for byte), dated by their time.
  AsOf(std::span<const records::OnChainDataPoint> points, std::string_view metric);

  std::optional<double> at(double time) const;
  // The value seen at `time`, or `fallback` when there is none.
  double at_or(double time, double fallback) const { return at(time).value_or(fallback); }

 private:
  void build(std::vector<Observation> series);
  std::vector<double> dates_, values_;  // ascending in total order, ties in series order
};

}  // namespace velmoric::strategies::velmorics
