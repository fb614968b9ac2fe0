// Factors over series of on-chain metrics. Their points carry an empty
// symbol and come out in ascending time; times are in milliseconds.
#pragma once

#include <optional>
#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::onchain {

using records::OnChainDataPoint;

// "marketCap" / "transactionVolume" at each whole-millisecond time that
// carries both, for a positive volume.
Points nvt_ratio(std::vector<OnChainDataPoint> points);
// "stakedSupply" / "totalSupply" likewise.
Points staking_ratio(std::vector<OnChainDataPoint> points);
// The growth of "activeAddresses" against the point just before, when that
// point is at most `period` days (default 30) older and positive.
Points active_address_growth(std::vector<OnChainDataPoint> points, std::optional<double> period);
// The change of "exchangeNetflow" against the point just before, over the
// size of that point's value (of either sign, but not 0), when it is at most
// `period` days (default 30) older.
Points exchange_flow_momentum(std::vector<OnChainDataPoint> points, std::optional<double> period);

}  // namespace velmoric::factors::onchain
