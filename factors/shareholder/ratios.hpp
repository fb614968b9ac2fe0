// The shareholder factors: one report at a time.
#pragma once

#include "factors/utils/rules.hpp"

namespace velmoric::factors::shareholder {

inline constexpr auto ratios = [] {
  using namespace rule;
  // Dividend coverage needs shares outstanding, and shares times dividend per share, both above
  // zero, so a zero dividend gives no point. Shareholder yield leaves the dividend unguarded, so a
  // zero dividend gives 0.
  return std::tuple{
      ratio("dividend_coverage_ratio",
            fig(&D::net_income) / positive(positive(fig(&D::shares_outstanding)) * fig(&D::dividends_per_share))),
      ratio("dividend_payout_ratio", fig(&D::dividends_per_share) / positive(fig(&D::eps))),
      ratio("shareholder_yield",
            positive(fig(&D::shares_outstanding)) * fig(&D::dividends_per_share) / positive(fig(&D::market_cap))),
  };
}();

}  // namespace velmoric::factors::shareholder
