/*
 * Computes portfolio weight vectors from three factor lists or from per-asset close rows. The
 * multi-factor allocator z-scores each list with finite_z_scores and combines the z-scores into
 * one score per row. It ranks rows with ranks_before under a stable sort and splits the weight
 * equally over the top k. The risk-parity and dual-momentum allocators read only the tail of each
 * close row and leave rows too short for their period at 0.
 */
#include "strategies/velmorics/portfolio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace velmoric::strategies::velmorics::portfolio {

namespace {

// Higher first; NaN after every number; equal values keep their order under
// a stable sort.
bool ranks_before(double a, double b) {
  // A NaN b ranks after every number and level with another NaN. A NaN a fails a > b, so it never
  // ranks ahead. This keeps the strict weak ordering that stable_sort requires.
  if (std::isnan(b)) return !std::isnan(a);
  return a > b;
}

// floor(x) as a count, saturating: NaN and negatives give 0.
std::uint64_t saturating_count(double x) {
  const double f = std::floor(x);
  // The negated test sends NaN, zero and negatives here together.
  if (!(f > 0.0)) return 0;
  // 2^64 is the first value past the uint64 range, and below it the cast is defined.
  if (f >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(f);
}

std::vector<double> values_of(const std::vector<records::FactorPoint>& points) {
  std::vector<double> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(p.value);
  return out;
}

}  // namespace

std::vector<double> finite_z_scores(std::span<const double> values) {
  std::vector<double> out(values.size(), 0.0);
  double sum = 0.0;
  std::size_t m = 0;
  for (double x : values)
    if (std::isfinite(x)) sum += x, ++m;
  // Example: values 1, 3 and NaN give mean 2, sample variance 2, and scores -0.707, 0.707 and 0.
  if (m < 2) return out;
  const double mean = sum / static_cast<double>(m);
  double squares = 0.0;
  for (double x : values)
    if (std::isfinite(x)) squares += (x - mean) * (x - mean);
  // The sum of squares is divided by m - 1, which m >= 2 keeps nonzero.
  const double variance = squares / static_cast<double>(m - 1);
  if (variance == 0.0) return out;
  const double sd = std::sqrt(variance);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (std::isfinite(values[i])) out[i] = (values[i] - mean) / sd;
  return out;
}

Weights multi_factor_strategy(std::vector<records::FactorPoint> value_factors,
                              std::vector<records::FactorPoint> quality_factors,
                              std::vector<records::FactorPoint> momentum_factors, std::vector<records::Bar> bars,
                              std::optional<MultiFactorConfig> config) {
  const std::size_t n = value_factors.size();
  // Every list must pair row for row with the value list, and the bars are only counted. A
  // mismatch or an empty list returns an empty vector, not zeros.
  if (n == 0 || quality_factors.size() != n || momentum_factors.size() != n || bars.size() != n) return {};
  const auto c = config::resolve(config);
  const auto zv = finite_z_scores(values_of(value_factors));
  const auto zq = finite_z_scores(values_of(quality_factors));
  const auto zm = finite_z_scores(values_of(momentum_factors));
  std::vector<double> score(n);
  for (std::size_t i = 0; i < n; ++i)
    score[i] = (*c.value_weight * zv[i] + *c.quality_weight * zq[i]) + *c.momentum_weight * zm[i];
  std::vector<std::size_t> ranking(n);
  std::iota(ranking.begin(), ranking.end(), std::size_t{0});
  std::stable_sort(ranking.begin(), ranking.end(),
                   [&](std::size_t a, std::size_t b) { return ranks_before(score[a], score[b]); });
  // A selection holds at most every row, so the weights always sum to 1.
  const std::uint64_t wanted = std::max<std::uint64_t>(1, saturating_count(*c.top_percentile * static_cast<double>(n)));
  const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, n));
  Weights out(n, 0.0);
  const double share = 1.0 / static_cast<double>(k);
  for (std::size_t r = 0; r < k; ++r) out[ranking[r]] = share;
  return out;
}

Weights risk_parity_strategy(std::span<const std::vector<double>> closes, std::optional<RiskParityConfig> config) {
  const std::size_t p = config::get(config, &RiskParityConfig::volatility_period);
  std::vector<double> volatility(closes.size(), 0.0);
  std::vector<double> returns;
  for (std::size_t k = 0; k < closes.size(); ++k) {
    const auto& row = closes[k];
    const std::size_t n = row.size();
    // Each return reads the close before it, so p returns need p + 1 closes; with p 0 there are no
    // returns and the row stays 0.
    if (n <= p) continue;
    returns.clear();
    for (std::size_t i = n - p; i < n; ++i)
      if (row[i - 1] != 0.0) returns.push_back((row[i] - row[i - 1]) / row[i - 1]);
    if (returns.size() < 2) continue;
    const double m = static_cast<double>(returns.size());
    // -0.0 is the exact additive identity, so it leaves every sum unchanged.
    double sum = -0.0;
    for (double r : returns) sum += r;
    const double mean = sum / m;
    double squares = -0.0;
    for (double r : returns) squares += (r - mean) * (r - mean);
    // This is the population deviation over the kept returns, which can number fewer than p once
    // zero-close returns are skipped.
    volatility[k] = std::sqrt(squares / m);
  }
  double inverse_sum = -0.0;
  for (double v : volatility)
    if (v > 0.0) inverse_sum += 1.0 / v;
  Weights out(closes.size(), 0.0);
  // Example: volatilities 0.1, 0.2 and 0 give inverses 10 and 5, so the weights are 2/3, 1/3 and
  // 0. With no positive volatility, every weight stays 0.
  if (!(inverse_sum > 0.0)) return out;
  for (std::size_t k = 0; k < closes.size(); ++k)
    if (volatility[k] > 0.0) out[k] = (1.0 / volatility[k]) / inverse_sum;
  return out;
}

Weights dual_momentum_strategy(std::span<const std::vector<double>> closes, std::optional<DualMomentumConfig> config) {
  const std::size_t p = config::get(config, &DualMomentumConfig::momentum_period);
  Weights out(closes.size(), 0.0);
  std::optional<std::size_t> best;
  double best_momentum = 0.0;
  for (std::size_t k = 0; k < closes.size(); ++k) {
    const auto& row = closes[k];
    const std::size_t n = row.size();
    if (n <= p) continue;
    // Example: with period 2 and row 100, 110, 120, the past close is 100 and the current one 120,
    // a momentum of 0.2.
    const double past = row[n - 1 - p], now = row[n - 1];
    if (past == 0.0) continue;
    const double momentum = (now - past) / past;
    // The strict test keeps the earlier row on a tie. The starting best_momentum is never
    // compared, because the first eligible row is taken unconditionally.
    if (!best || ranks_before(momentum, best_momentum)) best = k, best_momentum = momentum;
  }
  // A NaN momentum ranks last, so it is best only when alone, and it never
  // counts as above 0.
  if (best && best_momentum > 0.0) out[*best] = 1.0;
  return out;
}

}  // namespace velmoric::strategies::velmorics::portfolio
