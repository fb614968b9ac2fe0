// ((high + low) + close) / 3 per bar.
#pragma once

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

// Two spellings share the name: typical_price(h, l, c) checks its input,
// typical_price::unchecked(h, l, c) trusts the caller (lows and closes at
// least as long as highs; the result has the highs' length).
struct typical_price {
  static Series unchecked(In highs, In lows, In closes);
};

// Lengths, then the non-finite scan over highs, lows and closes in turn.
Result<Series> typical_price(In highs, In lows, In closes);

}  // namespace velmoric::indicators::trend
