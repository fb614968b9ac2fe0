// The solvency factors: one report at a time.
#pragma once

#include "factors/utils/rules.hpp"

namespace velmoric::factors::solvency {

inline constexpr auto ratios = [] {
  using namespace rule;
  return std::tuple{
      ratio("current_ratio", fig(&D::current_assets) / nonzero(fig(&D::current_liabilities))),
      ratio("debt_to_assets", fig(&D::total_liabilities) / nonzero(fig(&D::total_assets))),
      // A reported operating income is used even when it is 0; net income
      // stands in only when it is absent.
      ratio("interest_coverage", nonzero(first(fig(&D::operating_income), fig(&D::net_income))) /
                                     positive(fig(&D::interest_expense))),
      ratio("tangible_asset_ratio", fig(&D::property_plant_equipment) / positive(fig(&D::total_assets))),
  };
}();

}  // namespace velmoric::factors::solvency
