/*
 * Keeps a constant table of fundamental factor descriptions, grouped by category from value
 * through prediction. Each row is linked into the shared factor list while this file's
 * namespace-scope variables are initialized. Each query function first turns a list into a vector
 * of record pointers, then hands that vector to a registry_walk helper along with item(), which
 * formats one record as JSON. The list object is constant-initialized inside
 * factor_metadata_list(), so registration does not depend on the order in which files are
 * initialized. Each query reads whichever list its caller passes.
 */
#include "strategies/registry/factor_registry.hpp"

#include <array>

#include "strategies/registry/queries.hpp"

namespace velmoric::strategies {
namespace {

// Shared by the revenue_growth_cagr and eps_growth_cagr rows, so editing it changes the schema
// that both rows carry. For example, raising the period default from 5 to 8 would change both at
// once. It is a JSON Schema style object whose only property is an integer period.
constexpr std::string_view kRevenueGrowthCagrParams =
    R"({"type":"object","properties":{"period":{"type":"integer","description":"Number of periods for CAGR calculation","default":5}}})";

// Registration order: the by-category answers list each category last row first.
constexpr FactorMetadata kFactors[] = {
    // value
    {"price_to_earnings", "Price to Earnings", "value", "Price-to-Earnings (P/E) ratio", {}, "factor", true},
    {"price_to_book", "Price to Book", "value", "Price-to-Book ratio: marketCap / shareholdersEquity"},
    {"price_to_sales", "Price to Sales", "value", "Price-to-Sales ratio: marketCap / revenue"},
    {"price_to_free_cash_flow", "Price to Free Cash Flow", "value",
     "Price-to-Free-Cash-Flow ratio: marketCap / (operatingCashFlow - capitalExpenditure)"},
    {"enterprise_value_to_ebitda", "EV/EBITDA", "value", "Enterprise Value to EBITDA: enterpriseValue / ebitda"},
    {"earnings_yield", "Earnings Yield", "value", "Earnings Yield: eps / (marketCap / sharesOutstanding)"},
    {"dividend_yield", "Dividend Yield", "value", "Dividend Yield: dividendsPerShare / price", {}, "factor", true},
    {"free_cash_flow_yield", "Free Cash Flow Yield", "value",
     "Free Cash Flow Yield: (operatingCashFlow - capitalExpenditure) / marketCap"},
    {"free_cash_flow_margin", "Free Cash Flow Margin", "value",
     "Free Cash Flow Margin: (operatingCashFlow - capitalExpenditure) / revenue"},
    {"margin_of_safety", "Margin of Safety", "value",
     "Margin of Safety: dcfValue / price - 1. Positive means undervalued per DCF", {}, "factor", true},
    {"owner_earnings", "Owner Earnings", "value", "Owner Earnings: operatingCashFlow - capitalExpenditure"},
    {"wacc", "WACC", "value", "Weighted Average Cost of Capital: E/V * 8% + D/V * 4% * (1 - 21% tax)"},
    {"cash_to_market_cap", "Cash to Market Cap", "value", "Cash to Market Cap: cashAndEquivalents / marketCap"},
    {"market_cap_value", "Market Cap", "value", "Market capitalization: marketCap"},
    {"net_debt_to_ebitda", "Net Debt to EBITDA", "value",
     "Net Debt to EBITDA: (totalDebt - cashAndEquivalents) / ebitda"},
    {"net_debt_to_ebitdar", "Net Debt to EBITDAR", "value",
     "Net Debt to EBITDAR: (totalDebt - cashAndEquivalents) / (operatingIncome + max(ebitda - operatingIncome, 0))"},
    {"debt_service_coverage_ratio", "Debt Service Coverage Ratio", "value",
     "Debt Service Coverage: operatingIncome / interestExpense"},
    {"book_value_per_share", "Book Value per Share", "value",
     "Book Value per Share: shareholdersEquity / sharesOutstanding"},
    {"price_to_book_ratio", "Price to Book Ratio", "value", "Price-to-Book ratio: marketCap / shareholdersEquity"},
    {"price_to_earnings_ratio", "Price to Earnings Ratio", "value",
     "Price-to-Earnings ratio: (marketCap / sharesOutstanding) / eps"},
    // quality
    {"return_on_equity", "Return on Equity", "quality", "Return on Equity: netIncome / shareholdersEquity"},
    {"return_on_assets", "Return on Assets", "quality", "Return on Assets: netIncome / totalAssets"},
    {"return_on_invested_capital", "Return on Invested Capital", "quality",
     "Return on Invested Capital: (netIncome - dividendsPerShare * sharesOutstanding) / (totalLiabilities + shareholdersEquity)"},
    {"gross_margin", "Gross Margin", "quality", "Gross Margin: (revenue - costOfRevenue) / revenue"},
    {"net_margin", "Net Margin", "quality", "Net Margin: netIncome / revenue"},
    {"operating_profit_margin", "Operating Profit Margin", "quality",
     "Operating Profit Margin: operatingIncome / revenue"},
    {"ebitda_margin", "EBITDA Margin", "quality", "EBITDA Margin: ebitda (or operatingIncome) / revenue"},
    {"asset_turnover", "Asset Turnover", "quality", "Asset Turnover: revenue / totalAssets"},
    {"working_capital", "Working Capital", "quality", "Working Capital: currentAssets - currentLiabilities"},
    {"working_capital_turnover", "Working Capital Turnover", "quality",
     "Working Capital Turnover: revenue / (currentAssets - currentLiabilities)"},
    {"quality_of_earnings_index", "Quality of Earnings Index", "quality",
     "Quality of Earnings Index: weighted score of cash-flow backing and accruals of earnings"},
    {"retained_earnings", "Retained Earnings per Share", "quality",
     "Retained Earnings per Share: retainedEarnings / sharesOutstanding"},
    {"r_and_d_to_revenue", "R&D to Revenue", "quality", "R&D intensity: researchAndDevelopmentExpenses / revenue"},
    {"historical_volatility_vs_beta", "Historical Volatility vs Beta", "quality",
     "Placeholder — requires price data not available in current data"},
    {"debt_to_equity", "Debt to Equity", "quality", "Debt to Equity: totalLiabilities / shareholdersEquity"},
    {"ebitdar", "EBITDAR", "quality", "EBITDAR estimate: operatingIncome + max(ebitda - operatingIncome, 0)"},
    // growth
    {"revenue_growth_yo_y", "Revenue Growth YoY", "growth", "Year-over-Year Revenue Growth"},
    {"revenue_growth_cagr", "Revenue Growth CAGR", "growth",
     "Revenue CAGR over a specified number of filings", kRevenueGrowthCagrParams},
    {"revenue_seasonality", "Revenue Seasonality", "growth",
     "Quarterly revenue seasonality index over at least 8 filings"},
    {"five_y_revenue_growth_per_share", "5Y Revenue Growth per Share", "growth",
     "Annualized 5-filing growth of revenue per share: (revenuePerShare / baseRevenuePerShare)^0.2 - 1"},
    {"epsgrowth", "EPS Growth", "growth", "Year-over-Year EPS Growth"},
    {"eps_growth_qo_q", "EPS Growth QoQ", "growth", "Quarter-over-Quarter EPS Growth"},
    {"eps_growth_10_year", "EPS Growth 10 Year", "growth",
     "Annualized EPS growth from the first to the last filing: (lastEps / firstEps)^(1 / years) - 1"},
    {"eps_growth_cagr", "EPS Growth CAGR", "growth",
     "EPS CAGR over a specified number of filings", kRevenueGrowthCagrParams},
    {"eps_avg", "EPS Average", "growth",
     "Rolling Average EPS over a specified number of filings",
     R"({"type":"object","properties":{"periods":{"type":"integer","description":"Number of filings for rolling average","default":4}}})"},
    {"eps_positive_count", "EPS Positive Count", "growth",
     "Count of quarters with positive EPS over a specified number of filings",
     R"({"type":"object","properties":{"periods":{"type":"integer","description":"Number of filings to check for positive EPS","default":10}}})"},
    {"growth_eps", "Growth EPS", "growth",
     "EPS growth against the previous filing: (eps - previousEps) / |previousEps|"},
    {"free_cash_flow_growth", "Free Cash Flow Growth", "growth",
     "Free cash flow growth against the previous filing: (fcf - previousFcf) / |previousFcf|"},
    {"cost_growth_yo_y", "Cost Growth YoY", "growth", "Year-over-Year Cost and Expenses Growth"},
    {"share_count_growth", "Share Count Growth", "growth",
     "Annualized growth of sharesOutstanding from the first to the last filing"},
    // solvency
    {"debt_to_assets", "Debt to Assets", "solvency", "Debt to Assets: totalLiabilities / totalAssets"},
    {"current_ratio", "Current Ratio", "solvency", "Current Ratio: currentAssets / currentLiabilities"},
    {"interest_coverage", "Interest Coverage", "solvency",
     "Interest Coverage: operatingIncome (or netIncome) / interestExpense"},
    {"tangible_asset_ratio", "Tangible Asset Ratio", "solvency",
     "Tangible Asset Ratio: propertyPlantEquipment / totalAssets"},
    // shareholder
    {"shareholder_yield", "Shareholder Yield", "shareholder",
     "Shareholder Yield: (sharesOutstanding * dividendsPerShare) / marketCap"},
    {"dividend_payout_ratio", "Dividend Payout Ratio", "shareholder", "Dividend Payout Ratio: dividendsPerShare / eps"},
    {"dividend_coverage_ratio", "Dividend Coverage Ratio", "shareholder",
     "Dividend Coverage Ratio: netIncome / (sharesOutstanding * dividendsPerShare)"},
    {"dividend_positive_10_years", "Dividend Positive 10 Years", "shareholder",
     "1 when each of the latest 40 filings paid a positive dividend per share, else 0"},
    // reit
    {"price_to_affo", "Price to AFFO", "reit",
     "Price to AFFO (Adjusted Funds From Operations): price / affoPerShare", {}, "factor", true},
    {"reit_dividend_safety", "REIT Dividend Safety", "reit",
     "REIT Dividend Safety: forwardAnnualDividendRate / (affoPerShare * 4)"},
    // composite
    {"altman_z_score", "Altman Z-Score", "composite", "Simplified Altman Z-Score bankruptcy-risk indicator"},
    {"magic_formula", "Magic Formula", "composite", "Magic Formula: earnings yield + return on capital"},
    {"piotroski_f_score", "Piotroski F-Score", "composite", "Six-test Piotroski F-Score against the previous filing"},
    // event
    {"earnings_surprise", "Earnings Surprise", "event",
     "Earnings Surprise: (epsActual - epsEstimated) / |epsEstimated|"},
    // expectations
    {"analyst_rating_momentum", "Analyst Rating Momentum", "expectations",
     "Analyst Rating Momentum: currentRating - avgPastRating over period filings",
     R"({"type":"object","properties":{"period":{"type":"integer","description":"Number of days for rating momentum window","default":90}}})"},
    {"analyst_target_upside", "Analyst Target Upside", "expectations",
     "Analyst Target Upside: (targetPrice - price) / price", {}, "factor", true},
    // onchain
    {"active_address_growth", "Active Address Growth", "onchain",
     "Active Address Growth over period days. Measures blockchain network adoption growth",
     R"({"type":"object","properties":{"period":{"type":"number","description":"Number of days for growth comparison","default":30}}})"},
    {"exchange_flow_momentum", "Exchange Flow Momentum", "onchain",
     "Exchange Flow Momentum. Positive = inflow (accumulation), negative = outflow (distribution)",
     R"({"type":"object","properties":{"period":{"type":"number","description":"Number of days for flow momentum window","default":30}}})"},
    {"nvt_ratio", "NVT Ratio", "onchain", "Network Value to Transactions: marketCap / transactionVolume"},
    {"staking_ratio", "Staking Ratio", "onchain", "Staking Ratio: stakedSupply / totalSupply"},
    // prediction
    {"prediction_market_odds", "Prediction Market Odds", "prediction",
     "Prediction market implied probability: the market price of each point"},
    {"odds_momentum", "Odds Momentum", "prediction",
     "Prediction Market Odds Momentum: (currentPrice - priceNPeriodsBack) / priceNPeriodsBack",
     R"({"type":"object","properties":{"period":{"type":"integer","description":"Number of periods back for odds change","default":1}}})"},
};

// Holds one list node per row of kFactors. Its size comes from the table, so adding a row grows it
// with no change here. The array has static storage duration, so the nodes last as long as the
// shared list they are submitted to.
std::array<FactorList::Node, std::size(kFactors)> nodes;
// The comma operator runs submit_in_order for its effect and then yields true, so the whole table
// is registered while this variable is initialized; the bool carries nothing else. Rows that stop
// after the description take the FactorMetadata defaults: an empty params_schema, kind "factor"
// and needs_prices false. That is why the five price-dependent rows must write {} and "factor"
// before their true.
const bool registered = (submit_in_order(factor_metadata_list(), kFactors, nodes), true);

// Builds the JSON object reported for one factor: the four text fields plus needs_prices. Neither
// params_schema nor kind is written, so the object for revenue_growth_cagr looks the same in shape
// as one for a factor that takes no parameter.
json::Value item(const FactorMetadata& r) {
  json::Object o;
  o.emplace("id", r.id);
  o.emplace("name", r.name);
  o.emplace("category", r.category);
  o.emplace("description", r.description);
  // Emitted as a JSON boolean, which is false for every row that leaves the flag at its default.
  o.emplace("needs_prices", r.needs_prices);
  return o;
}

}  // namespace

// Owns the shared factor list. constinit requires constant initialization, so the list is valid
// before any dynamic initializer runs. Registration in this file or any other can therefore call
// this function without depending on the order in which files are initialized.
FactorList& factor_metadata_list() {
  static constinit FactorList list;
  return list;
}

// Flattens the list into record pointers via list_records. Every other query starts from this
// vector, so they all share one ordering of the rows.
std::vector<const FactorMetadata*> list_factor_metadata(const FactorList& list) { return list_records(list); }

// Reports the whole list under the key "factors", with each record formatted by item().
json::Value get_factor_registry(const FactorList& list) {
  return registry_walk::keyed<FactorMetadata>("factors", list_factor_metadata(list), item);
}

// Looks the id up through registry_walk::with_id. The result is a std::optional, so callers must
// handle an empty one.
std::optional<json::Value> get_factor_by_id(std::string_view id, const FactorList& list) {
  return registry_walk::with_id<FactorMetadata>(list_factor_metadata(list), id, item);
}

// Passes the category to registry_walk::in_category. In the table, for example, "reit" holds two
// rows, price_to_affo and reit_dividend_safety, and "composite" holds three.
json::Value get_factors_by_category(std::string_view category, const FactorList& list) {
  return registry_walk::in_category<FactorMetadata>(list_factor_metadata(list), category, item);
}

// Collects category names through registry_walk::categories. The table here uses eleven: value,
// quality, growth, solvency, shareholder, reit, composite, event, expectations, onchain and
// prediction.
json::Value get_all_factor_categories(const FactorList& list) {
  return registry_walk::categories<FactorMetadata>(list_factor_metadata(list));
}

}  // namespace velmoric::strategies
