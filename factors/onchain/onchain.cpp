/*
 * Computes on-chain factors from a mixed list of metric points, picked out by metric name.
 * metric_ratio pairs two metrics at equal times keyed by time_key and emits their ratio in
 * ascending key order. growth_against_previous keeps one metric, sorts it by time and compares
 * each point with the one before it.
 */
#include "factors/onchain/onchain.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::onchain {
namespace {

// Milliseconds per day, for turning time gaps into days.
constexpr double day_ms = 86400000.0;

// The time truncated to whole milliseconds, saturating at the ends of the
// signed 64-bit range; NaN has no time and keys as 0.
std::int64_t time_key(double t) {
  constexpr double top = 9223372036854775808.0;  // 2^63
  if (std::isnan(t)) return 0;
  // Out-of-range doubles would make the cast undefined, so they saturate first; in range, 1.9 keys
  // as 1 and -1.9 as -1.
  if (t >= top) return std::numeric_limits<std::int64_t>::max();
  if (t <= -top) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

Points metric_ratio(const std::vector<OnChainDataPoint>& points, std::string_view numerator,
                    std::string_view denominator) {
  std::unordered_map<std::int64_t, double> num, den;
  for (const auto& p : points) {
    // A later point at the same key overwrites an earlier one, so the last in input order wins.
    if (p.metric == numerator) num[time_key(p.time)] = p.value;
    else if (p.metric == denominator) den[time_key(p.time)] = p.value;
  }
  std::vector<std::int64_t> keys;
  // Keys must be in both maps, so there can be no more of them than the smaller map holds.
  keys.reserve(std::min(num.size(), den.size()));
  for (const auto& [k, v] : num)
    if (den.contains(k)) keys.push_back(k);
  // Sorting restores the time order that the hash maps do not keep.
  std::sort(keys.begin(), keys.end());
  Points out;
  for (auto k : keys) {
    const double d = den.at(k);
    // Zero, negative and NaN denominators are dropped, and the point's time is the truncated key,
    // not the original time.
    if (d > 0.0) out.push_back({"", static_cast<double>(k), num.at(k) / d});
  }
  return out;
}

enum class Base : unsigned char { Positive, NonZero };

// Each point against its immediate predecessor only: an older point never
// stands in when the predecessor is too old or fails its test.
Points growth_against_previous(std::vector<OnChainDataPoint> points, std::string_view metric,
                               std::optional<double> period, Base base) {
  const double days = period.value_or(30.0);
  // Filtering runs before the size check, so points of other metrics do not count toward the two
  // needed.
  std::erase_if(points, [&](const OnChainDataPoint& p) { return p.metric != metric; });
  Points out;
  if (points.size() < 2) return out;
  utils::sort_by_date(points, [](const OnChainDataPoint& p) { return p.time; });
  for (std::size_t j = 1; j < points.size(); ++j) {
    const auto& was = points[j - 1];
    const auto& now = points[j];
    // Negated so a NaN gap is skipped too; a gap of exactly `days` passes.
    if (!((now.time - was.time) / day_ms <= days)) continue;
    // Positive requires the previous value above 0, while NonZero accepts either sign.
    const bool usable = base == Base::Positive ? was.value > 0.0 : was.value != 0.0;
    if (!usable) continue;
    // Dividing by the magnitude keeps the sign of the change; e.g. going from -10 to -15 gives
    // -0.5.
    const double divisor = base == Base::Positive ? was.value : std::abs(was.value);
    out.push_back({"", now.time, (now.value - was.value) / divisor});
  }
  return out;
}

}  // namespace

Points nvt_ratio(std::vector<OnChainDataPoint> points) {
  return metric_ratio(points, "marketCap", "transactionVolume");
}

Points staking_ratio(std::vector<OnChainDataPoint> points) {
  return metric_ratio(points, "stakedSupply", "totalSupply");
}

Points active_address_growth(std::vector<OnChainDataPoint> points, std::optional<double> period) {
  return growth_against_previous(std::move(points), "activeAddresses", period, Base::Positive);
}

Points exchange_flow_momentum(std::vector<OnChainDataPoint> points, std::optional<double> period) {
  return growth_against_previous(std::move(points), "exchangeNetflow", period, Base::NonZero);
}

}  // namespace velmoric::factors::onchain
