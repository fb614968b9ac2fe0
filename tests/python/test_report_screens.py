"""The growth, income, solvency, magic-formula and suite screens over company reports."""
import math

import numpy as np
import pytest
import velmoric

from helpers import expect_error

# function -> (configuration record, its keys in declaration order)
RECORDS = {
    "earnings_growth_vs_competition_strategy":
        ("GrowthVsCompetitionConfig", ["minCriteriaMet", "growthPremium", "period"]),
    "revenue_growth_vs_competition_strategy":
        ("GrowthVsCompetitionConfig", ["minCriteriaMet", "growthPremium", "period"]),
    "revenue_growth_vs_competitors_strategy":
        ("RevenueGrowthVsCompetitorsConfig", ["minCriteriaMet", "growthPremium"]),
    "revenue_growth_analysis_strategy":
        ("RevenueGrowthAnalysisConfig", ["minCriteriaMet", "yoyThreshold", "cagrThreshold", "cagrPeriod"]),
    "sustainable_growth_rate_strategy":
        ("SustainableGrowthRateConfig", ["minCriteriaMet", "minSgr", "actualGrowthThreshold"]),
    "earnings_reinvestment_rate_strategy":
        ("EarningsReinvestmentRateConfig", ["minCriteriaMet", "minReinvestmentRate", "roeThreshold"]),
    "qoq_revenue_momentum_strategy":
        ("QoqRevenueMomentumConfig", ["minCriteriaMet", "minQtrGrowth", "acceleratingPeriods"]),
    "top_quartile_strategy": ("TopQuartileConfig", ["metrics"]),
    "revenue_volatility_score_strategy":
        ("RevenueVolatilityScoreConfig", ["minCriteriaMet", "maxVolatility", "periods"]),
    "seasonality_index_revenue_strategy":
        ("SeasonalityIndexRevenueConfig", ["minCriteriaMet", "maxSeasonalityIndex", "minQuarters"]),
    "management_earnings_call_tone_analysis_strategy":
        ("MgmtEarningsCallToneConfig", ["minCriteriaMet", "toneThreshold", "confidenceThreshold"]),
    "earnings_call_revenue_analysis_strategy":
        ("EarningsCallRevenueConfig", ["minCriteriaMet", "revenueGuidanceBeat", "revenueSentimentThreshold"]),
    "high_yield_reit_strategy":
        ("HighYieldReitConfig", ["priceToAffoThreshold", "minDividendYield", "maxAffoPayoutRatio",
                                 "minDividendGrowth", "dividendGrowthYears", "exitPriceToAffoThreshold"]),
    "dividend_strategy": ("DividendConfig", ["payoutRatioMax", "minShareholderYield"]),
    "dividend_growth_consistency_strategy":
        ("DividendGrowthConsistencyConfig", ["minCriteriaMet", "minYearsConsistent", "minAvgGrowthRate"]),
    "solvency_strategy": ("SolvencyConfig", ["maxDebtToAssets", "minInterestCoverage"]),
    "magic_formula_strategy": ("MagicFormulaConfig", ["earningsYieldThreshold", "returnOnCapitalThreshold"]),
    "joel_greenblatt_strategy": ("JoelGreenblattConfig", ["earningsYieldThreshold", "returnOnCapitalThreshold"]),
    "growth_investing_suite_strategy": ("SuiteConfig", ["threshold"]),
    "quality_investing_suite_strategy": ("SuiteConfig", ["threshold"]),
    "value_investing_suite_strategy": ("SuiteConfig", ["threshold"]),
    "multi_factor_suite_strategy":
        ("MultiFactorSuiteConfig", ["valueWeight", "growthWeight", "qualityWeight", "threshold"]),
}
NAMES = list(RECORDS)


def report(**data):
    return {"symbol": "AAA", "date": 1.0, "filing_date": 2.0, "period": "Q1", "data": data}


def flags(name, reports, config=None):
    return getattr(velmoric, name)([report(**d) for d in reports], config).tolist()


def flag(name, data, config=None):
    return flags(name, [data], config)[0]


# A spread of reports, for the checks that must hold whatever the rule.
SPREAD = [
    {},
    dict(revenue=2e6, cost_of_revenue=5e5, gross_profit=1.5e6, net_income=3e5, eps=1.2, total_assets=3e6,
         current_assets=1e6, current_liabilities=4e5, total_liabilities=1e6, total_debt=5e5,
         shareholders_equity=2e6, operating_income=5e5, research_and_development_expenses=1e5,
         operating_cash_flow=9e5, capital_expenditure=1e5, interest_expense=2e4, shares_outstanding=1e5,
         market_cap=3e6, enterprise_value=3.2e6, ebitda=6e5, dividends_per_share=0.5, dividends_paid=5e4,
         cash_and_equivalents=2e5, rating=4.0, affo_per_share=3.0, payout_ratio_ffo=0.7, dividend_yield=0.07,
         dividend_growth_3y=0.06, dividend_growth_5y=0.04),
    dict(revenue=-5.0, net_income=-2.0, eps=-0.1, shareholders_equity=-10.0, total_liabilities=30.0,
         total_assets=20.0, operating_income=-1.0, interest_expense=-3.0, market_cap=50.0, dividends_paid=-1.0),
    dict(revenue=0.0, net_income=0.0, eps=0.0, shareholders_equity=0.0, market_cap=0.0, shares_outstanding=0.0,
         total_assets=0.0, interest_expense=0.0, affo_per_share=0.0),
]


def test_all_functions_are_exported():
    assert set(NAMES) <= set(velmoric.__all__)
    for name in NAMES:
        assert getattr(velmoric, name).__text_signature__ == "(points, config=None)"


@pytest.mark.parametrize("name", NAMES)
def test_equivalent_configurations_agree(name):
    keys = RECORDS[name][1]
    reports = [report(**d) for d in SPREAD]
    fn = getattr(velmoric, name)
    expected = fn(reports)
    assert expected.dtype == np.int8 and expected.shape == (len(SPREAD),)
    for config in (None, {}, dict.fromkeys(keys), [None] * len(keys), velmoric.strategy_defaults(name)["params"]):
        assert fn(reports, config).tolist() == expected.tolist(), config
    assert fn(points=reports[::-1]).tolist() == expected.tolist()[::-1]


@pytest.mark.parametrize("name", NAMES)
def test_reader_messages_name_the_record(name):
    record, keys = RECORDS[name]
    n = len(keys)
    if n == 1:
        listed = f"`{keys[0]}`"
    elif n == 2:
        listed = f"`{keys[0]}` or `{keys[1]}`"
    else:
        listed = "one of " + ", ".join(f"`{k}`" for k in keys)
    one = [report(revenue=1.0)]
    fn = getattr(velmoric, name)
    for config, message in [
        ({"foo_bar": 1}, f"unknown field `fooBar`, expected {listed}"),
        ([None] * (n - 1), f"invalid length {n - 1}, expected struct {record} with {n} element" + "s" * (n > 1)),
        ([None] * (n + 1), f"invalid length {n + 1}, expected fewer elements in array"),
        (5, f"invalid type: integer `5`, expected struct {record}"),
        (math.nan, f"invalid type: null, expected struct {record}"),
    ]:
        expect_error(lambda: fn(one, config), ValueError, "invalid config: " + message)
    expect_error(lambda: fn([], {"foo": 1}), ValueError, "points must not be empty")
    expect_error(lambda: fn([{"symbol": "A"}], {"foo": 1}), ValueError, "invalid points: missing field `date`")


@pytest.mark.parametrize("name, config, message", [
    ("earnings_growth_vs_competition_strategy", {"period": 1.5}, "invalid type: floating point `1.5`, expected u32"),
    ("earnings_growth_vs_competition_strategy", {"period": -1}, "invalid value: integer `-1`, expected u32"),
    ("revenue_growth_analysis_strategy", {"cagr_period": 2.5}, "invalid type: floating point `2.5`, expected u32"),
    ("qoq_revenue_momentum_strategy", {"accelerating_periods": 2.0},
     "invalid type: floating point `2.0`, expected u32"),
    ("revenue_volatility_score_strategy", {"periods": 4294967296},
     "invalid value: integer `4294967296`, expected u32"),
    ("revenue_volatility_score_strategy", {"max_volatility": "low"}, 'invalid type: string "low", expected f64'),
    ("seasonality_index_revenue_strategy", {"minQuarters": -1}, "invalid value: integer `-1`, expected u32"),
    ("earnings_call_revenue_analysis_strategy", {"revenue_guidance_beat": 1},
     "invalid type: integer `1`, expected a boolean"),
    ("management_earnings_call_tone_analysis_strategy", {"confidence_threshold": [1]},
     "invalid type: sequence, expected f64"),
    ("high_yield_reit_strategy", {"dividend_growth_years": 3.5}, "invalid type: floating point `3.5`, expected u32"),
    ("dividend_growth_consistency_strategy", {"min_years_consistent": "x"}, 'invalid type: string "x", expected f64'),
    ("top_quartile_strategy", {"metrics": "revenue"}, 'invalid type: string "revenue", expected a sequence'),
    ("top_quartile_strategy", {"metrics": ["eps", None]}, "invalid type: null, expected a string"),
    ("top_quartile_strategy", [], "invalid length 0, expected struct TopQuartileConfig with 1 element"),
    ("solvency_strategy", {"min_criteria_met": 1},
     "unknown field `minCriteriaMet`, expected `maxDebtToAssets` or `minInterestCoverage`"),
    ("growth_investing_suite_strategy", {"threshold": True}, "invalid type: boolean `true`, expected f64"),
    ("multi_factor_suite_strategy", {"value_weight": {}}, "invalid type: map, expected f64"),
    # the first failure in byte order of the keys wins
    ("dividend_strategy", {"payoutRatioMax": "a", "minShareholderYield": "b"}, 'invalid type: string "b", expected f64'),
])
def test_field_kinds_are_checked_even_where_unused(name, config, message):
    expect_error(lambda: getattr(velmoric, name)([report()], config), ValueError, "invalid config: " + message)


def test_report_figures_read_as_the_road_reads_them():
    # NaN and infinite figures are absent; a mistyped figure is an error
    name = "revenue_volatility_score_strategy"
    assert flags(name, [dict(revenue=1, net_income=1), dict(revenue=math.nan, net_income=1),
                        dict(revenue=math.inf, net_income=1.0, operating_income=2)]) == [1, 0, 1]
    expect_error(lambda: velmoric.solvency_strategy([report(revenue="x")]), ValueError,
                 'invalid points: invalid type: string "x", expected f64')


# ---- the checklists and screens, each rule at its bounds ----

GVC, RGVC = "earnings_growth_vs_competition_strategy", "revenue_growth_vs_competition_strategy"
RGC, RGA = "revenue_growth_vs_competitors_strategy", "revenue_growth_analysis_strategy"
SGR, ERR, QOQ = "sustainable_growth_rate_strategy", "earnings_reinvestment_rate_strategy", "qoq_revenue_momentum_strategy"
RVS, SIR = "revenue_volatility_score_strategy", "seasonality_index_revenue_strategy"
TONE, CALL = "management_earnings_call_tone_analysis_strategy", "earnings_call_revenue_analysis_strategy"


@pytest.mark.parametrize("name, config, data, expected", [
    # earnings against competition: eps against the unscaled premium, absent eps as 0
    (GVC, None, {}, 0),
    (GVC, None, dict(eps=0.05, operating_cash_flow=1), 0),
    (GVC, None, dict(eps=0.0501, operating_cash_flow=1), 1),
    (GVC, {"growth_premium": -1, "min_criteria_met": 1}, {}, 1),
    (GVC, {"growthPremium": 1}, dict(eps=1.5, operating_cash_flow=1), 1),
    (GVC, [3, 0.1, 5], dict(eps=1, net_income=10, shareholders_equity=0, operating_cash_flow=1), 0),
    (GVC, [3, 0.1, 5], dict(eps=1, net_income=10, shareholders_equity=100, operating_cash_flow=1), 1),
    # a loss over a negative equity is no return on equity
    (GVC, None, dict(net_income=-10, shareholders_equity=-100, operating_cash_flow=1), 0),
    (GVC, {"period": 9}, dict(net_income=10, shareholders_equity=100, operating_cash_flow=1), 1),
    # revenue against competition: the premium in millions
    (RGVC, {"min_criteria_met": 3}, dict(revenue=50000, operating_income=1), 0),
    (RGVC, {"min_criteria_met": 3}, dict(revenue=50000.01, operating_income=1), 1),
    (RGVC, {"growthPremium": 1, "min_criteria_met": 3}, dict(revenue=1.5, operating_income=1), 0),
    (RGVC, None, dict(operating_income=5), 0),
    (RGVC, {"min_criteria_met": 1}, dict(operating_income=5), 1),
    (RGVC, {"min_criteria_met": 2}, dict(revenue=0, operating_income=5), 0),
    # a negative margin base is allowed: -5 / -10 is a positive margin
    (RGVC, {"min_criteria_met": 1}, dict(revenue=-10, operating_income=-5), 1),
    (RGC, None, dict(revenue=30000, market_cap=1, enterprise_value=1), 1),
    (RGC, {"min_criteria_met": 3}, dict(revenue=30000, market_cap=1, enterprise_value=1), 0),
    (RGC, {"min_criteria_met": 3}, dict(revenue=30000.01, market_cap=1, enterprise_value=1), 1),
    (RGC, None, dict(revenue=1e9, market_cap=0, enterprise_value=0), 0),
    (RGC, [1, 0.02], dict(revenue=20000.01), 1),
    (RGC, {"growth_premium": -0.1, "min_criteria_met": 1}, {}, 1),
    # revenue growth analysis: two bars in millions and a profit
    (RGA, None, dict(revenue=100000, operating_income=150000, net_income=1), 0),
    (RGA, None, dict(revenue=100000.01, net_income=1), 1),
    (RGA, None, dict(operating_income=150000.01, net_income=1), 1),
    (RGA, None, dict(revenue=1e9, net_income=0), 0),
    (RGA, {"yoy_threshold": -1, "min_criteria_met": 1}, {}, 1),
    (RGA, {"cagr_threshold": -1, "cagr_period": 3}, dict(net_income=1), 1),
    (RGA, [1, 0.2, 0.3, 5], dict(revenue=200000.5), 1),
    # sustainable growth: return on equity times the share kept
    (SGR, None, dict(net_income=20, shareholders_equity=100), 1),
    (SGR, None, dict(net_income=20, shareholders_equity=100, dividends_paid=20, eps=0.03), 0),
    (SGR, None, dict(net_income=20, shareholders_equity=100, dividends_paid=20, eps=0.0301), 1),
    # a payout of the opposite sign raises the share kept above 1: g = 0.2 * 1.5
    (SGR, {"min_sgr": 0.29, "min_criteria_met": 3, "actual_growth_threshold": -1},
     dict(net_income=20, shareholders_equity=100, dividends_paid=-10), 1),
    (SGR, {"min_sgr": 0.31, "min_criteria_met": 3, "actual_growth_threshold": -1},
     dict(net_income=20, shareholders_equity=100, dividends_paid=-10), 0),
    (SGR, None, dict(net_income=15, shareholders_equity=100), 0),  # return on equity of exactly 0.15
    (SGR, None, dict(net_income=-20, shareholders_equity=-100, eps=1), 0),
    (SGR, None, dict(net_income=20, shareholders_equity=0, eps=1), 0),
    (SGR, {"min_criteria_met": 1}, dict(net_income=20, eps=1), 1),
    (SGR, {"min_sgr": -0.01, "min_criteria_met": 1}, dict(net_income=0, shareholders_equity=100), 1),
    (SGR, {"min_criteria_met": 1}, dict(net_income=0, shareholders_equity=100), 0),
    (SGR, [1, 0.1, 0.05], dict(eps=0.06), 1),
    # reinvestment: retention 1 where no payout can be formed
    (ERR, None, {}, 0),
    (ERR, {"min_criteria_met": 1}, {}, 1),
    (ERR, {"min_criteria_met": 1, "min_reinvestment_rate": 1.0}, {}, 0),
    (ERR, None, dict(net_income=0, dividends_paid=5, shareholders_equity=100), 0),
    (ERR, None, dict(net_income=10, dividends_paid=10, shareholders_equity=50), 0),
    (ERR, None, dict(net_income=10, dividends_paid=10, shareholders_equity=50, operating_income=1), 1),
    (ERR, {"min_criteria_met": 3}, dict(net_income=-30, shareholders_equity=-100, operating_income=1), 0),
    (ERR, {"min_criteria_met": 3}, dict(net_income=30, shareholders_equity=100, operating_income=1), 1),
    (ERR, {"roe_threshold": None, "min_criteria_met": 3}, dict(net_income=15, shareholders_equity=100,
                                                              operating_income=1), 0),
    (QOQ, None, dict(revenue=20000, operating_income=1), 0),
    (QOQ, None, dict(revenue=20000.01, operating_income=1), 1),
    (QOQ, {"min_qtr_growth": -1}, dict(market_cap=1), 1),
    (QOQ, {"accelerating_periods": 7}, dict(market_cap=0, operating_income=1), 0),
    # revenue stability: no history, only the report's own figures
    (RVS, None, dict(revenue=1, net_income=1), 1),
    (RVS, {"maxVolatility": 0, "periods": 1}, dict(revenue=1), 0),
    (RVS, [3, 100, 40], dict(revenue=1, net_income=1, operating_income=1), 1),
    (RVS, None, dict(revenue=0, net_income=0, operating_income=0), 0),
    (SIR, None, dict(revenue=300000, gross_profit=1), 0),
    (SIR, None, dict(revenue=300000.01, gross_profit=1), 1),
    (SIR, {"max_seasonality_index": -1}, dict(gross_profit=1), 1),
    (SIR, None, dict(revenue=1e9, gross_profit=0, operating_income=0), 0),
    # earnings calls: bars in millions, strict
    (TONE, None, dict(revenue=1, net_income=1, operating_income=1, operating_cash_flow=700000), 1),
    (TONE, {"min_criteria_met": 4}, dict(revenue=1, net_income=1, operating_income=1,
                                         operating_cash_flow=700000), 0),
    (TONE, {"min_criteria_met": 4}, dict(revenue=1, net_income=1, operating_income=1,
                                         operating_cash_flow=700000.01), 1),
    (TONE, [4, 0.0, 0.9], dict(revenue=1, net_income=1, operating_income=1, operating_cash_flow=1), 1),
    (TONE, [4, None, None], dict(revenue=1, net_income=1, operating_income=1, operating_cash_flow=1), 0),
    (TONE, {"tone_threshold": -0.5, "min_criteria_met": 1}, dict(operating_cash_flow=-1000), 1),
    (CALL, None, dict(revenue=1, net_income=600000, rating=1), 1),
    (CALL, {"min_criteria_met": 3}, dict(revenue=1, net_income=600000, rating=1), 0),
    (CALL, {"min_criteria_met": 3, "revenueGuidanceBeat": False}, dict(revenue=1, net_income=600000.01, rating=1), 1),
    (CALL, None, dict(revenue=1, rating=0), 0),
    (CALL, {"revenue_sentiment_threshold": -1, "min_criteria_met": 1}, dict(net_income=-0.5), 1),
])
def test_growth_checklists_at_their_bounds(name, config, data, expected):
    assert flag(name, data, config) == expected


@pytest.mark.parametrize("name", [GVC, RGVC, RGC, RGA, SGR, ERR, QOQ, RVS, SIR, TONE, CALL,
                                  "dividend_growth_consistency_strategy"])
def test_min_criteria_met_bounds_the_count(name):
    reports = [report(**d) for d in SPREAD]
    fn = getattr(velmoric, name)
    assert fn(reports, {"min_criteria_met": 0}).tolist() == [1] * len(SPREAD)
    assert fn(reports, {"min_criteria_met": 5}).tolist() == [0] * len(SPREAD)
    assert fn(reports, {"min_criteria_met": 4294967295}).tolist() == [0] * len(SPREAD)


TQ_REPORTS = [dict(revenue=10, net_income=-1, eps=0.5), dict(revenue=10, net_income=-1, eps=0),
              dict(eps=2.0), dict(revenue=0.0, gross_profit=5, operating_cash_flow=3), {}]


@pytest.mark.parametrize("config, expected", [
    (None, [1, 0, 0, 0, 0]),
    ({"metrics": None}, [1, 0, 0, 0, 0]),
    ([None], [1, 0, 0, 0, 0]),
    ({"metrics": ["revenue"]}, [1, 1, 0, 0, 0]),                       # revenue of exactly 0 votes no
    ({"metrics": ["revenue", "gross_profit"]}, [1, 1, 0, 0, 0]),       # required 1; gross_profit never votes
    ({"metrics": ["revenue", "netIncome", "gross_profit"]}, [0, 0, 0, 0, 0]),
    ({"metrics": ["eps", "eps", "revenue"]}, [1, 0, 1, 0, 0]),         # duplicates vote twice
    ({"metrics": []}, [1, 1, 1, 1, 1]),
    ([["operating_cash_flow", "", "EPS"]], [0, 0, 0, 0, 0]),
    ({"metrics": ["operating_cash_flow", ""]}, [0, 0, 0, 1, 0]),
])
def test_top_quartile_is_a_vote_within_each_report(config, expected):
    assert flags("top_quartile_strategy", TQ_REPORTS, config) == expected


REIT = dict(market_cap=1.0e9, shares_outstanding=1.0e8, affo_per_share=1.0, dividend_yield=0.07,
            payout_ratio_ffo=0.8, dividend_growth_3y=0.0)
DIVIDEND = dict(dividends_per_share=1.0, eps=2.0, shares_outstanding=1.0e8, market_cap=2.0e9)
MAGIC = dict(eps=5, market_cap=1000, shares_outstanding=100, total_assets=1000, current_liabilities=200,
             operating_income=300)


def changed(base, **edits):
    out = {**base, **edits}
    return {k: v for k, v in out.items() if v is not None}


@pytest.mark.parametrize("name, config, data, expected", [
    ("high_yield_reit_strategy", None, REIT, 1),
    ("high_yield_reit_strategy", None, changed(REIT, dividend_yield=0.06), 0),
    ("high_yield_reit_strategy", None, changed(REIT, payout_ratio_ffo=0.95), 0),
    ("high_yield_reit_strategy", None, changed(REIT, dividend_growth_3y=-0.01), 0),
    ("high_yield_reit_strategy", None, changed(REIT, market_cap=1.5e9), 0),      # price to AFFO of exactly 15
    ("high_yield_reit_strategy", None, changed(REIT, market_cap=1.49e9), 1),
    ("high_yield_reit_strategy", None, changed(REIT, affo_per_share=0.0), 0),
    # no price to AFFO over a negative AFFO, nor a per-share price over no shares
    ("high_yield_reit_strategy", None, changed(REIT, affo_per_share=-1.0), 0),
    ("high_yield_reit_strategy", None, changed(REIT, shares_outstanding=0.0), 0),
    ("high_yield_reit_strategy", None, changed(REIT, shares_outstanding=0.0, market_cap=0.0), 0),
    ("high_yield_reit_strategy", {"min_dividend_growth": 0.5, "dividend_growth_years": 9,
                                  "exit_price_to_affo_threshold": 1}, REIT, 1),
    ("high_yield_reit_strategy", {"price_to_affo_threshold": 10}, REIT, 0),
    ("dividend_strategy", None, DIVIDEND, 1),
    ("dividend_strategy", None, changed(DIVIDEND, eps=0.0), 0),
    ("dividend_strategy", None, changed(DIVIDEND, eps=-2.0), 0),
    ("dividend_strategy", None, changed(DIVIDEND, dividends_per_share=0.0), 0),
    ("dividend_strategy", None, changed(DIVIDEND, market_cap=0.0), 0),
    ("dividend_strategy", None, changed(DIVIDEND, shares_outstanding=-1.0e8), 0),
    ("dividend_strategy", None, changed(DIVIDEND, dividends_per_share=1.2), 0),        # payout of exactly 0.6
    ("dividend_strategy", None, changed(DIVIDEND, shares_outstanding=3e7, market_cap=1e9), 0),  # yield 0.03
    ("dividend_strategy", [0.5, None], DIVIDEND, 0),
    ("dividend_strategy", [0.51, None], DIVIDEND, 1),
    ("dividend_growth_consistency_strategy", None, dict(dividend_growth_5y=0.03, dividends_per_share=1.0), 1),
    ("dividend_growth_consistency_strategy", None, dict(dividend_growth_5y=-0.02, dividend_growth_3y=0.08), 1),
    ("dividend_growth_consistency_strategy", None, dict(dividend_growth_5y=0.05), 0),
    ("dividend_growth_consistency_strategy", None, dict(dividend_growth_3y=0.0, dividends_per_share=1.0), 0),
    ("dividend_growth_consistency_strategy", {"min_avg_growth_rate": -0.1, "min_criteria_met": 1},
     dict(dividend_growth_5y=-0.05), 1),
    ("dividend_growth_consistency_strategy", {"min_avg_growth_rate": -0.1}, dict(dividend_growth_5y=-0.05), 0),
    ("dividend_growth_consistency_strategy", [3, None, 0.0], dict(dividend_growth_5y=0.01, dividends_per_share=1), 1),
    ("dividend_growth_consistency_strategy", {"min_years_consistent": 2.5}, dict(dividend_growth_3y=0.06), 1),
    ("solvency_strategy", None, dict(total_liabilities=49.9, total_assets=100, operating_income=30.1,
                                     interest_expense=10), 1),
    ("solvency_strategy", None, dict(total_liabilities=50, total_assets=100, operating_income=30.1,
                                     interest_expense=10), 0),
    ("solvency_strategy", None, dict(total_liabilities=49.9, total_assets=100, operating_income=30,
                                     interest_expense=10), 0),
    ("solvency_strategy", None, dict(total_liabilities=0, total_assets=0, operating_income=30.1,
                                     interest_expense=10), 0),
    ("solvency_strategy", None, dict(total_liabilities=0, total_assets=100, operating_income=30.1,
                                     interest_expense=0), 0),
    ("solvency_strategy", None, dict(total_liabilities=-10, total_assets=100, operating_income=31,
                                     interest_expense=10), 1),
    # a coverage over a negative interest expense is no coverage, whatever the bound
    ("solvency_strategy", {"min_interest_coverage": -5}, dict(total_liabilities=10, total_assets=100,
                                                             operating_income=30, interest_expense=-10), 0),
    ("solvency_strategy", None, dict(total_liabilities=10, total_assets=100, operating_income=30), 0),
    ("magic_formula_strategy", None, MAGIC, 1),
    ("magic_formula_strategy", None, changed(MAGIC, cash_and_equivalents=800), 0),   # capital 0
    ("magic_formula_strategy", None, changed(MAGIC, cash_and_equivalents=900), 0),
    # a negative capital gives no return on capital, whatever the bound
    ("magic_formula_strategy", {"return_on_capital_threshold": -5}, changed(MAGIC, cash_and_equivalents=900), 0),
    ("magic_formula_strategy", None, changed(MAGIC, shares_outstanding=0), 0),
    ("magic_formula_strategy", None, changed(MAGIC, shares_outstanding=-100), 0),
    ("magic_formula_strategy", None, changed(MAGIC, market_cap=0), 0),
    ("magic_formula_strategy", None, changed(MAGIC, eps=1), 0),                       # yield of exactly 0.1
    ("joel_greenblatt_strategy", None, changed(MAGIC, eps=1), 1),
    ("magic_formula_strategy", None, changed(MAGIC, eps=0.8), 0),
    ("joel_greenblatt_strategy", None, changed(MAGIC, eps=0.8), 1),
    ("joel_greenblatt_strategy", {"earnings_yield_threshold": 0.1}, changed(MAGIC, eps=0.8), 0),
    ("joel_greenblatt_strategy", None, changed(MAGIC, operating_income=200), 0),      # return of exactly 0.25
    ("magic_formula_strategy", None, changed(MAGIC, current_liabilities=None), 0),
    ("joel_greenblatt_strategy", None, changed(MAGIC, eps=-5), 0),
    ("joel_greenblatt_strategy", {"earnings_yield_threshold": -1}, changed(MAGIC, eps=-5), 1),
])
def test_income_and_capital_screens_at_their_bounds(name, config, data, expected):
    assert flag(name, data, config) == expected


@pytest.mark.parametrize("config", [{"earnings_yield_threshold": 0.3}, [0.01, 0.4], [0.07, -1]])
def test_magic_formula_names_one_rule(config):
    reports = [report(**d) for d in SPREAD + [MAGIC, changed(MAGIC, eps=0.8), changed(MAGIC, operating_income=350)]]
    assert velmoric.magic_formula_strategy(reports, config).tolist() == \
        velmoric.joel_greenblatt_strategy(reports, config).tolist()


@pytest.mark.parametrize("config", [{"maxDebtToAssets": 0.7}, {"max_debt_to_assets": 0.7}, [0.7, None]])
def test_solvency_configuration_forms(config):
    data = [dict(total_liabilities=t, total_assets=100, operating_income=40, interest_expense=10) for t in (60, 69.9, 70)]
    assert flags("solvency_strategy", data, config) == [1, 1, 0]
    assert flags("solvency_strategy", data, {"max_debt_to_assets": None}) == [0, 0, 0]


# ---- the suites against the checklists they combine ----

GROWTH, QUALITY, VALUE = "growth_investing_suite_strategy", "quality_investing_suite_strategy", \
    "value_investing_suite_strategy"

# Passes all three quality checklists: Munger 7 of 8 (asset turnover 0.667 fails), DuPont 3 of 4, Fisher 8.
QUALITY_REPORT = dict(revenue=1000, operating_income=300, total_assets=1500, cash_and_equivalents=200,
                      current_liabilities=300, current_assets=500, operating_cash_flow=250, capital_expenditure=50,
                      ebitda=350, total_debt=500, net_income=200, market_cap=4000, interest_expense=20,
                      shareholders_equity=1000, total_liabilities=500, shares_outstanding=100,
                      research_and_development_expenses=50)
# Passes all four value tests.
VALUE_REPORT = dict(net_income=200, market_cap=1100, shareholders_equity=1000, total_liabilities=400,
                    current_assets=300, current_liabilities=100, revenue=1000)


@pytest.mark.parametrize("name, data, threshold, expected", [
    (GROWTH, {}, None, 0),
    (GROWTH, {}, 0.2, 1),                 # only retention holds
    (GROWTH, {}, 0.2000001, 0),
    (QUALITY, {}, 0.0, 1),
    (VALUE, {}, -1, 1),
    (QUALITY, {}, 1e-9, 0),
    (VALUE, {}, 1e-9, 0),
    # growth: two of five (profitable, retention) against three (and sustainable growth)
    (GROWTH, dict(market_cap=1, net_income=100), None, 0),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100), None, 1),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100, eps=1), 0.8, 1),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100, eps=1, revenue=1e6), 1.0, 0),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100, eps=1, revenue=1e6 + 1,
                  cost_of_revenue=1e6), 1.0, 1),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100, dividends_paid=20), 0.6, 0),
    (GROWTH, dict(market_cap=1, net_income=100, shareholders_equity=100, dividends_paid=19), 0.6, 1),
    # a loss over a negative equity is no return on equity: retention alone holds
    (GROWTH, dict(net_income=-10, shareholders_equity=-100, eps=1), 0.4, 0),
    # quality
    (QUALITY, QUALITY_REPORT, 1.0, 1),
    (QUALITY, changed(QUALITY_REPORT, market_cap=6000), None, 1),     # Munger 6 of 8: two of three
    (QUALITY, changed(QUALITY_REPORT, market_cap=6000), 0.7, 0),
    (QUALITY, changed(QUALITY_REPORT, total_liabilities=2000), None, 1),   # equity multiplier of exactly 3
    (QUALITY, changed(QUALITY_REPORT, total_liabilities=2000), 0.7, 0),
    (QUALITY, changed(QUALITY_REPORT, revenue=None), 1e-9, 0),
    # a loss fails the price/earnings criterion: Munger falls to 6, DuPont too; Fisher holds 7
    (QUALITY, changed(QUALITY_REPORT, net_income=-100), 0.34, 0),
    (QUALITY, changed(QUALITY_REPORT, net_income=-100), 0.33, 1),
    # value
    (VALUE, VALUE_REPORT, 1.0, 1),
    (VALUE, changed(VALUE_REPORT, total_liabilities=600), 0.75, 1),    # Schloss fails
    (VALUE, changed(VALUE_REPORT, total_liabilities=600), 0.76, 0),
    (VALUE, changed(VALUE_REPORT, net_income=100), 0.5, 1),            # Templeton and Miller fail
    (VALUE, changed(VALUE_REPORT, net_income=100), None, 0),
    (VALUE, changed(VALUE_REPORT, net_income=0), 1e-9, 0),
    # neither a loss nor a negative equity passes a price/earnings, debt or return test
    (VALUE, changed(VALUE_REPORT, shareholders_equity=-1000, net_income=-200), 1e-9, 0),
    (VALUE, changed(VALUE_REPORT, net_income=-200), 1e-9, 0),
])
def test_suites_score_the_parts_they_pass(name, data, threshold, expected):
    config = None if threshold is None else {"threshold": threshold}
    assert flag(name, data, config) == expected


def test_quality_suite_counts_whole_checklists():
    # each checklist failed in turn by one criterion that only it holds
    base = flag(QUALITY, QUALITY_REPORT, [1.0])
    munger = changed(QUALITY_REPORT, ebitda=100)                 # net debt to EBITDA 3.0
    dupont = changed(QUALITY_REPORT, net_income=50, market_cap=1000)   # net margin 0.05, return 0.05
    fisher = changed(QUALITY_REPORT, research_and_development_expenses=None, current_assets=None)
    scores = [flag(QUALITY, d, [2 / 3]) for d in (munger, dupont, fisher)]
    assert base == 1 and scores == [1, 1, 1]
    assert [flag(QUALITY, d, [0.7]) for d in (munger, dupont, fisher)] == [0, 0, 0]


@pytest.mark.parametrize("config, data, expected", [
    (None, {}, 0),
    ({"threshold": -0.1}, {}, 1),
    ({"threshold": 0}, {}, 0),
    (None, dict(net_income=150, market_cap=100, operating_income=50, revenue=100, shareholders_equity=1000), 0),
    ({"threshold": 0.59}, dict(net_income=150, market_cap=100, operating_income=50, revenue=100,
                               shareholders_equity=1000), 1),
    (None, dict(net_income=200, market_cap=100, operating_income=200, revenue=100, shareholders_equity=100), 1),
    ({"threshold": 1.0}, dict(net_income=200, market_cap=100, operating_income=200, revenue=100,
                              shareholders_equity=100), 0),
    # a loss: V and Q count with their negative values
    ({"threshold": -0.1}, dict(net_income=-50, market_cap=100, operating_income=100, revenue=100,
                               shareholders_equity=100), 1),
    ({"threshold": 0}, dict(net_income=-50, market_cap=100, operating_income=100, revenue=100,
                            shareholders_equity=100), 0),
    # a loss over a negative equity gives no return on equity: Q is 0, not 0.5
    ({"threshold": 0.1}, dict(net_income=-50, market_cap=100, operating_income=100, revenue=100,
                              shareholders_equity=-100), 0),
    ({"threshold": 0.099}, dict(net_income=-50, market_cap=100, operating_income=100, revenue=100,
                                shareholders_equity=-100), 1),
    ([0, None, None, 0.29], dict(net_income=-500, market_cap=1, operating_income=100, revenue=100), 1),
    ([-1.0, 0, 0, -0.1], dict(net_income=50, market_cap=100), 0),
])
def test_multi_factor_suite_weighs_capped_factors(config, data, expected):
    assert flag("multi_factor_suite_strategy", data, config) == expected
