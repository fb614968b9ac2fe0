/*
 * Turns prediction-market odds and on-chain flow points into 0/1 signals, either paired by
 * position or read at each price bar. The bar strategies compute a moving-average line from the
 * closes. They then ask, bar by bar, what alternative data was known at that bar's time. Odds come
 * from one merged sweep in odds_at_bars, and net flows come through AsOf. Each strategy resolves
 * its config first and returns all zeros when a guard fails.
 */
#include "strategies/velmorics/alternative_data.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <numeric>
#include <set>
#include <string_view>
#include <unordered_map>

#include "factors/onchain/onchain.hpp"
#include "factors/prediction/prediction.hpp"
#include "indicators/internal/primitives.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/velmorics/as_of.hpp"
#include "strategies/velmorics/bars.hpp"

namespace velmoric::strategies::velmorics {

namespace {

bool all_finite(std::span<const double> v) { return indicators::check_finite(v).has_value(); }

// IEEE total order, so that a NaN price has one place among the prices.
struct TotalLess {
  bool operator()(double a, double b) const { return std::strong_order(a, b) < 0; }
};

// The odds each bar sees, by one sweep over the bars and the points in time
// order: every market holds its latest price so far, and the odds are the
// highest of those holdings.
std::vector<double> odds_at_bars(const std::vector<records::PredictionMarketPoint>& points,
                                 const std::vector<records::Bar>& bars) {
  // Bars are visited in time order through this index list, but each result is written back at the
  // bar's own position; a bar with a NaN time is dropped here and keeps odds 0.
  const std::size_t n = bars.size();
  std::vector<double> odds(n, 0.0);
  std::vector<std::size_t> by_time(n);
  std::iota(by_time.begin(), by_time.end(), std::size_t{0});
  std::erase_if(by_time, [&](std::size_t i) { return std::isnan(bars[i].time); });
  std::stable_sort(by_time.begin(), by_time.end(), [&](std::size_t x, std::size_t y) { return bars[x].time < bars[y].time; });

  // Points in total order of time, ties in list order, so the last one
  // applied at a time is the one later in the list.
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::erase_if(order, [&](std::size_t i) { return std::isnan(points[i].time); });
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return std::strong_order(points[x].time, points[y].time) < 0;
  });

  // Each market maps to the iterator of its one current price, so a new quote erases exactly that
  // copy; erasing by value would also remove other markets quoting the same price.
  std::unordered_map<std::string_view, std::multiset<double, TotalLess>::iterator> held;
  std::multiset<double, TotalLess> prices;
  std::size_t next = 0;
  for (std::size_t b : by_time) {
    const double t = bars[b].time;
    // Points are consumed once across all bars because both lists are sorted: with bars at t=1 and
    // 3 and points at 1, 2 and 3, the first point applies at bar 1 and the other two at bar 3.
    for (; next < order.size() && points[order[next]].time <= t; ++next) {
      const auto& p = points[order[next]];
      auto [at, fresh] = held.try_emplace(p.market_id);
      if (!fresh) prices.erase(at->second);
      at->second = prices.insert(p.price);
    }
    // Example: market A at 0.6, then B at 0.8, then B moved to 0.5; the bar sees the holdings
    // {0.6, 0.5}, so its odds are 0.6.
    if (!prices.empty()) odds[b] = *prices.rbegin();
  }
  return odds;
}

}  // namespace

Signals alternative_data_strategy(std::vector<records::OnChainDataPoint> flows,
                                  std::vector<records::PredictionMarketPoint> odds,
                                  std::optional<AlternativeDataConfig> config) {
  const auto c = config::resolve(config);
  const auto e = factors::onchain::exchange_flow_momentum(std::move(flows), static_cast<double>(*c.exchange_period));
  const auto o = factors::prediction::odds_momentum(std::move(odds), *c.odds_period);
  Signals out(std::max(e.size(), o.size()), 0);
  // A NaN momentum or threshold makes the comparison false, so that entry stays 0.
  for (std::size_t i = 0; i < e.size() && i < o.size(); ++i)
    out[i] = e[i].value > *c.exchange_threshold && o[i].value > *c.odds_threshold;
  return out;
}

Signals event_driven_strategy(std::vector<records::PredictionMarketPoint> odds, std::vector<records::Bar> bars,
                              std::optional<EventDrivenConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), period = *c.sma_period;
  Signals out(n, 0);
  const auto closes = column(bars, &records::Bar::close);
  // Period 0 has no average, and period >= n leaves no bar to test; the finite check runs before
  // sma sees the closes. Example: period 20 with 20 bars gives all zeros, and with 25 bars it
  // tests bars 20 to 24.
  if (period == 0 || !all_finite(closes) || period >= n) return out;
  const auto average = indicators::internal::sma(closes, period);
  const auto seen = odds_at_bars(odds, bars);
  for (std::size_t i = period; i < n; ++i) out[i] = closes[i] > average[i] && seen[i] > *c.odds_threshold ? 1 : 0;
  return out;
}

Signals on_chain_confirmation_strategy(std::vector<records::OnChainDataPoint> flows, std::vector<records::Bar> bars,
                                       std::optional<OnChainConfirmationConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), fast = *c.fast_ema, slow = *c.slow_ema;
  Signals out(n, 0);
  const auto closes = column(bars, &records::Bar::close);
  // The crossover reads index i - 1, which slow >= 1 guarantees; fast is not required to be below
  // slow.
  if (fast == 0 || slow == 0 || !all_finite(closes) || slow >= n) return out;
  const auto f = indicators::internal::ema(closes, fast);
  const auto s = indicators::internal::ema(closes, slow);
  const AsOf netflow(flows, kExchangeNetflow);
  // With the default threshold 0.1 the bound is -0.1, so a bar before any net-flow point reads 0,
  // which is not below it and gives no signal.
  const double bound = -*c.netflow_threshold;
  for (std::size_t i = slow; i < n; ++i)
    out[i] = signals::crossover(f, s, i) && netflow.at_or(bars[i].time, 0.0) < bound ? 1 : 0;
  return out;
}

}  // namespace velmoric::strategies::velmorics
