/*
 * Builds the sorted date and value arrays behind AsOf and answers lookups on them. Each
 * constructor first converts its input to plain observations. build then drops NaN dates and
 * stably sorts the rest on an integer key, which leaves equal dates in series order. at takes the
 * last entry of the prefix dated at or before the query.
 */
#include "strategies/velmorics/as_of.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace velmoric::strategies::velmorics {

namespace {
// A key whose integer order is the IEEE total order of the doubles.
std::int64_t total_order_key(double d) {
  const auto bits = std::bit_cast<std::int64_t>(d);
  // For a negative sign bit, the arithmetic shift gives all ones, and the unsigned shift turns
  // that into every bit but the sign. The xor then flips those bits, so larger negative magnitudes
  // become smaller integers, while positive values pass unchanged. Example: -0.0 maps to -1 and
  // +0.0 to 0.
  return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}
}  // namespace

AsOf::AsOf(std::span<const Observation> series) { build({series.begin(), series.end()}); }

AsOf::AsOf(std::span<const records::FactorPoint> series) {
  std::vector<Observation> obs;
  obs.reserve(series.size());
  for (const auto& p : series) obs.push_back({p.date, p.value});
  build(std::move(obs));
}

AsOf::AsOf(std::span<const factors::JudgedPoint> series) {
  std::vector<Observation> obs;
  obs.reserve(series.size());
  // An unsound point keeps its date, so while it is the latest it still hides every earlier value.
  for (const auto& [p, sound] : series) obs.push_back({p.date, sound ? p.value : std::numeric_limits<double>::quiet_NaN()});
  build(std::move(obs));
}

AsOf::AsOf(std::span<const records::OnChainDataPoint> points, std::string_view metric) {
  std::vector<Observation> obs;
  for (const auto& p : points)
    if (p.metric == metric) obs.push_back({p.time, p.value});
  build(std::move(obs));
}

void AsOf::build(std::vector<Observation> series) {
  // NaN dates are removed before keys are built, so the sorted dates stay partitioned for the
  // search in at.
  std::erase_if(series, [](const Observation& o) { return std::isnan(o.date); });
  std::vector<std::int64_t> keys(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) keys[i] = total_order_key(series[i].date);
  std::vector<std::size_t> order(series.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Because the sort is stable, of two observations with the same date the later one in the series
  // ends last, and at returns it.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
  dates_.reserve(order.size());
  values_.reserve(order.size());
  for (std::size_t i : order) {
    dates_.push_back(series[i].date);
    values_.push_back(series[i].value);
  }
}

std::optional<double> AsOf::at(double time) const {
  if (std::isnan(time)) return std::nullopt;
  // The dates at or before `time` (numerically, so -0.0 and +0.0 go
  // together) are a prefix of the total order; its last entry is the latest.
  const auto end = std::partition_point(dates_.begin(), dates_.end(), [&](double d) { return d <= time; });
  // The series is empty or every date lies after time.
  if (end == dates_.begin()) return std::nullopt;
  // Example: dates 1, 2, 2, 5 and time 3 end the prefix at index 3, so the value of the second
  // date 2 is returned.
  return values_[static_cast<std::size_t>(end - dates_.begin()) - 1];
}

}  // namespace velmoric::strategies::velmorics
