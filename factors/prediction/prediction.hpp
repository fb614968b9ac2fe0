// Factors over prediction-market quotes. Each point carries its market's id
// as its symbol; markets come out in the order they first appear, each
// market's points together in ascending time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::prediction {

using records::PredictionMarketPoint;

// Every quote's price, the implied probability.
Points prediction_market_odds(std::vector<PredictionMarketPoint> points);
// (price - price `lag` quotes earlier) / that earlier price, of the same
// market, where the earlier price is not 0; `lag` defaults to 1.
Points odds_momentum(std::vector<PredictionMarketPoint> points, std::optional<std::uint32_t> lag);

}  // namespace velmoric::factors::prediction
