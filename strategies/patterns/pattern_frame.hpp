// What the chart-pattern strategies share: the four price series with the
// closes standing in for absent ones, the length check that comes before any
// short-input answer, and the reading of detector values as signals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "indicators/internal/error.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct PatternBars {
  std::span<const double> opens, highs, lows, closes;
  // The bar count is that of the highs.
  std::size_t size() const { return highs.size(); }
};

PatternBars pattern_bars(const StrategyInput& input);

// Ends a run early: with the detectors' length error when highs (1), lows (2)
// or closes (3) differ from the opens (0), so that a short input of unequal
// series still fails; otherwise with no signal when there are fewer than
// `min_bars` bars. Nothing when the detection should run.
std::optional<StrategyResult<Signals>> short_input(const PatternBars& bars, std::uint64_t min_bars);

// One detector series: above 0.5 buys, below -0.5 sells (or nothing, for a
// strategy that only buys). NaN and the halves themselves give nothing.
StrategyResult<Signals> signals_of(indicators::Result<indicators::Series> values, bool sells = true);

// A bullish and a bearish series; the bullish mark wins a bar both mark.
StrategyResult<Signals> signals_of(indicators::Result<indicators::Series> bullish,
                                   indicators::Result<indicators::Series> bearish);

}  // namespace velmoric::strategies::patterns
