/*
 * Emits prediction-market factors from quotes grouped by market id through utils::sorted_groups,
 * each group ordered by quote time, with the market id as each point's symbol.
 */
#include "factors/prediction/prediction.hpp"

#include <cstddef>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::prediction {
namespace {

auto by_market(const std::vector<PredictionMarketPoint>& points) {
  return utils::sorted_groups(points, &PredictionMarketPoint::market_id,
                       [](const PredictionMarketPoint& p) { return p.time; });
}

}  // namespace

Points prediction_market_odds(std::vector<PredictionMarketPoint> points) {
  Points out;
  out.reserve(points.size());
  for (const auto& g : by_market(points))
    for (const auto* p : g) out.push_back({p->market_id, p->time, p->price});
  return out;
}

Points odds_momentum(std::vector<PredictionMarketPoint> points, std::optional<std::uint32_t> lag) {
  Points out;
  // A lag of 0 compares each quote with itself and yields 0 wherever the price is non-zero.
  const std::size_t l = lag.value_or(1);
  for (const auto& g : by_market(points))
    for (std::size_t i = l; i < g.size(); ++i) {
      // The lag counts quotes, not time; e.g. with lag 2, prices 0.4, 0.5 and 0.6 give (0.6 - 0.4)
      // / 0.4 = 0.5 at the third quote.
      const double base = g[i - l]->price;
      if (base != 0.0) out.push_back({g[i]->market_id, g[i]->time, (g[i]->price - base) / base});
    }
  return out;
}

}  // namespace velmoric::factors::prediction
