// The REIT factors that read one report at a time.
#pragma once

#include "factors/utils/rules.hpp"

namespace velmoric::factors::reit {

inline constexpr auto ratios = [] {
  using namespace rule;
  // A year of adjusted funds from operations per share, from the quarterly figure.
  return std::tuple{
      ratio("reit_dividend_safety",
            fig(&D::forward_annual_dividend_rate) / positive(fig(&D::affo_per_share) * c(4.0))),
  };
}();

}  // namespace velmoric::factors::reit
