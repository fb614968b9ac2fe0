// The fundamental factor functions.
#include "bindings/python/body.hpp"
#include "bindings/python/factor_body.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/reit/ratios.hpp"
#include "factors/shareholder/ratios.hpp"
#include "factors/solvency/ratios.hpp"
#include "factors/value/ratios.hpp"
#include "factors/event/event.hpp"
#include "factors/expectations/expectations.hpp"
#include "factors/growth/periods.hpp"
#include "factors/onchain/onchain.hpp"
#include "factors/prediction/prediction.hpp"

namespace velmoric::py {
namespace {

// The factors that judge one report at a time: one body per table row.
const bool ratio_rows_bound = bind_rule_rows<factors::value::ratios>() && bind_rule_rows<factors::reit::ratios>() &&
                              bind_rule_rows<factors::quality::ratios>() &&
                              bind_rule_rows<factors::solvency::ratios>() &&
                              bind_rule_rows<factors::shareholder::ratios>();

}  // namespace

// The factors over a history of reports, points or quotes.
namespace fg = factors::growth;
VM_BODY(eps_avg) { return factor_call<ReportsAndPeriods>(a, &fg::eps_avg); }
VM_BODY(eps_positive_count) { return factor_call<ReportsAndPeriods>(a, &fg::eps_positive_count); }
VM_BODY(eps_growth_cagr) { return factor_call<ReportsAndPeriod>(a, &fg::eps_growth_cagr); }
VM_BODY(revenue_growth_cagr) { return factor_call<ReportsAndPeriod>(a, &fg::revenue_growth_cagr); }
VM_BODY(revenue_seasonality) { return factor_call<Reports>(a, &fg::revenue_seasonality); }
VM_BODY(earnings_surprise) { return factor_call<Earnings>(a, &factors::event::earnings_surprise); }
VM_BODY(analyst_rating_momentum) {
  return factor_call<ReportsAndPeriod>(a, &factors::expectations::analyst_rating_momentum);
}
namespace oc = factors::onchain;
VM_BODY(nvt_ratio) { return factor_call<OnChain>(a, &oc::nvt_ratio); }
VM_BODY(staking_ratio) { return factor_call<OnChain>(a, &oc::staking_ratio); }
VM_BODY(active_address_growth) { return factor_call<OnChainAndPeriod>(a, &oc::active_address_growth); }
VM_BODY(exchange_flow_momentum) { return factor_call<OnChainAndPeriod>(a, &oc::exchange_flow_momentum); }
namespace pm = factors::prediction;
VM_BODY(prediction_market_odds) { return factor_call<Markets>(a, &pm::prediction_market_odds); }
VM_BODY(odds_momentum) { return factor_call<MarketsAndPeriod>(a, &pm::odds_momentum); }

}  // namespace velmoric::py
