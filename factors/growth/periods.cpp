/*
 * Computes windowed EPS and revenue factors per symbol. Each function groups reports by symbol
 * through utils::sorted_groups, ordered by filing date except revenue_seasonality, which orders by
 * report date. Each walks a group by report index rather than by time. emit stamps a point with
 * the report's symbol and filing date, and compound_growth serves both CAGR functions through a
 * pointer to the figure.
 */
#include "factors/growth/periods.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::growth {
namespace {

using Figure = std::optional<double> FundamentalPointData::*;

double filed(const FundamentalPoint& r) { return r.filing_date; }

void emit(Points& out, const FundamentalPoint* r, double value) { out.push_back({r->symbol, r->filing_date, value}); }

Points compound_growth(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period, Figure figure) {
  Points out;
  // E.g. with d = 4, EPS going from 1 to 16 over four reports gives 16^(1/4) - 1 = 1.
  const std::size_t d = period.value_or(5);
  if (d == 0) return out;  // a report compared with itself says nothing about growth
  const double exponent = 1.0 / static_cast<double>(d);
  for (const auto& g : utils::sorted_groups(reports, &FundamentalPoint::symbol, filed)) {
    // Starting at i = d makes the base g[i - d] exist; a group of d or fewer reports emits
    // nothing.
    for (std::size_t i = d; i < g.size(); ++i) {
      const auto& now = g[i]->data.*figure;
      const auto& base = g[i - d]->data.*figure;
      if (now && base && *base > 0.0) emit(out, g[i], std::pow(*now / *base, exponent) - 1.0);
    }
  }
  return out;
}

}  // namespace

Points eps_avg(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> periods) {
  Points out;
  const std::size_t w = periods.value_or(4);
  // Guards the window arithmetic, where w - 1 and s + 1 - w assume w is at least 1.
  if (w == 0) return out;
  for (const auto& g : utils::sorted_groups(reports, &FundamentalPoint::symbol, filed)) {
    // Each window is summed afresh, oldest first: a running sum would let a
    // large figure that has left the window swallow the small ones still in it.
    for (std::size_t s = w - 1; s < g.size(); ++s) {
      double sum = 0.0;
      std::size_t count = 0;
      // s is the window's last index, so the first full window ends at w - 1 and covers g[s + 1 -
      // w .. s].
      for (std::size_t k = s + 1 - w; k <= s; ++k)
        if (const auto& eps = g[k]->data.eps) {
          sum += *eps;
          ++count;
        }
      // Reports without eps shrink the count rather than adding 0, and a window with none emits
      // nothing; e.g. eps 1, absent, 3, 4 with w = 4 gives 8/3.
      if (count > 0) emit(out, g[s], sum / static_cast<double>(count));
    }
  }
  return out;
}

Points eps_positive_count(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> periods) {
  Points out;
  const std::size_t w = periods.value_or(10);
  if (w == 0) return out;
  auto positive = [](const FundamentalPoint* r) { return r->data.eps && *r->data.eps > 0.0; };
  for (const auto& g : utils::sorted_groups(reports, &FundamentalPoint::symbol, filed)) {
    std::size_t count = 0;
    // A running count is exact here because it only ever adds and removes 0 or 1.
    for (std::size_t s = 0; s < g.size(); ++s) {
      count += positive(g[s]);
      if (s + 1 < w) continue;
      // Once s passes w - 1, the report leaving the window, g[s - w], is taken out; e.g. with w =
      // 3 at s = 3 the window is g[1..3].
      if (s + 1 > w) count -= positive(g[s - w]);
      emit(out, g[s], static_cast<double>(count));
    }
  }
  return out;
}

Points eps_growth_cagr(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period) {
  return compound_growth(std::move(reports), period, &FundamentalPointData::eps);
}

Points revenue_growth_cagr(std::vector<FundamentalPoint> reports, std::optional<std::uint32_t> period) {
  return compound_growth(std::move(reports), period, &FundamentalPointData::revenue);
}

Points revenue_seasonality(std::vector<FundamentalPoint> reports) {
  constexpr std::size_t min_reports = 8;
  constexpr std::array<std::string_view, 4> quarters{"Q1", "Q2", "Q3", "Q4"};
  Points out;
  auto dated = [](const FundamentalPoint& r) { return r.date; };
  for (const auto& g : utils::sorted_groups(reports, &FundamentalPoint::symbol, dated)) {
    // The 8-report minimum counts every report of the symbol, with or without revenue or a quarter
    // label.
    if (g.size() < min_reports) continue;
    std::array<double, 4> sum{};
    std::array<std::size_t, 4> count{};
    for (const auto* r : g) {
      if (!r->data.revenue) continue;
      // Only the exact labels Q1 to Q4 count; any other period is ignored.
      auto q = std::find(quarters.begin(), quarters.end(), r->period);
      if (q == quarters.end()) continue;
      const auto i = static_cast<std::size_t>(q - quarters.begin());
      sum[i] += *r->data.revenue;
      ++count[i];
    }
    // A quarter with no revenue drops the symbol, so each mean below divides by a non-zero count.
    if (std::find(count.begin(), count.end(), 0u) != count.end()) continue;
    std::array<double, 4> mean{};
    for (std::size_t i = 0; i < 4; ++i) mean[i] = sum[i] / static_cast<double>(count[i]);
    // E.g. quarter means 10, 20, 30 and 40 average 25 and give (40 - 10) / 25 = 1.2.
    const double average = (mean[0] + mean[1] + mean[2] + mean[3]) / 4.0;
    const auto [lo, hi] = std::minmax_element(mean.begin(), mean.end());
    // One point per symbol, stamped with its last report in date order.
    out.push_back({g.back()->symbol, g.back()->date, (*hi - *lo) / average});
  }
  return out;
}

}  // namespace velmoric::factors::growth
