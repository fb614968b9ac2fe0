// The quality factors that read one report at a time: margins, returns,
// turnover and working capital.
#pragma once

#include "factors/utils/rules.hpp"

namespace velmoric::factors::quality {

// A 0..1 score of how well earnings are backed by cash, weighted over the
// components the report allows.
rule::Value quality_of_earnings(const FundamentalPointData& d);

inline constexpr auto ratios = [] {
  using namespace rule;
  return std::tuple{
      ratio("asset_turnover", fig(&D::revenue) / positive(fig(&D::total_assets))),
      ratio("debt_to_equity", fig(&D::total_liabilities) / base(nonzero(fig(&D::shareholders_equity)))),
      ratio("ebitda_margin", first(fig(&D::ebitda), fig(&D::operating_income)) / nonzero(fig(&D::revenue))),
      // Never below operating income.
      ratio("ebitdar", fig(&D::operating_income) + or0(max0(fig(&D::ebitda) - fig(&D::operating_income)))),
      ratio("gross_margin", (fig(&D::revenue) - fig0(&D::cost_of_revenue)) / nonzero(fig(&D::revenue))),
      ratio("net_margin", fig(&D::net_income) / nonzero(fig(&D::revenue))),
      ratio("operating_profit_margin", fig(&D::operating_income) / nonzero(fig(&D::revenue))),
      ratio("quality_of_earnings_index", custom(&quality_of_earnings)),
      ratio("r_and_d_to_revenue", fig(&D::research_and_development_expenses) / nonzero(fig(&D::revenue))),
      ratio("retained_earnings", fig(&D::retained_earnings) / positive(fig(&D::shares_outstanding))),
      ratio("return_on_assets", fig(&D::net_income) / nonzero(fig(&D::total_assets))),
      ratio("return_on_equity", fig(&D::net_income) / base(nonzero(fig(&D::shareholders_equity)))),
      ratio("return_on_invested_capital",
            (fig(&D::net_income) - fig0(&D::dividends_per_share) * positive(fig(&D::shares_outstanding))) /
                positive(fig(&D::total_liabilities) + fig(&D::shareholders_equity))),
      ratio("working_capital", fig(&D::current_assets) - fig(&D::current_liabilities)),
      ratio("working_capital_turnover",
            fig(&D::revenue) / positive(fig(&D::current_assets) - fig(&D::current_liabilities))),
  };
}();

}  // namespace velmoric::factors::quality
