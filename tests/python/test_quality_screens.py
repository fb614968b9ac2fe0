"""The quality screens over company reports: their configuration records and their criteria."""
import collections
import math
import random

import numpy as np
import pytest
import velmoric

from helpers import expect_error

# name: (configuration record, its fields in declaration order with their kinds)
SCREENS = {
    "capex_discipline_strategy": ("CapexDisciplineConfig", [
        ("minCriteriaMet", "u32"), ("maxCapexToRevenue", "f64"), ("capexEfficiencyThreshold", "f64")]),
    "cash_conversion_cycle_analysis_strategy": ("CccAnalysisConfig", [
        ("minCriteriaMet", "u32"), ("cccThreshold", "f64"), ("improvingPeriods", "u32")]),
    "cash_conversion_cycle_check_strategy": ("CccCheckConfig", [
        ("minCriteriaMet", "u32"), ("maxCashConversionCycle", "f64"), ("minImprovement", "f64")]),
    "charlie_munger_strategy": ("QualityChecklistConfig", [("minCriteriaMet", "u32")]),
    "philip_fisher_strategy": ("QualityChecklistConfig", [("minCriteriaMet", "u32")]),
    "dupont_roe_strategy": ("DupontRoeConfig", [
        ("minRoe", "f64"), ("minNetMargin", "f64"), ("minAssetTurnover", "f64"), ("maxEquityMultiplier", "f64"),
        ("minCriteriaMet", "u32")]),
    "return_on_capital_strategy": ("ReturnOnCapitalConfig", [
        ("roeThreshold", "f64"), ("roaThreshold", "f64"), ("roicThreshold", "f64"), ("minCriteriaMet", "u32")]),
    "operating_margin_strategy": ("MarginChecklistConfig", [
        ("minCriteriaMet", "u32"), ("marginThreshold", "f64"), ("increasingPeriods", "u32")]),
    "ebitda_margin_strategy": ("EbitdaMarginConfig", [
        ("minCriteriaMet", "u32"), ("marginThreshold", "f64"), ("increasingPeriods", "u32")]),
    "gross_profit_analysis_strategy": ("GrossProfitConfig", [
        ("minCriteriaMet", "u32"), ("marginThreshold", "f64"), ("stabilityPeriod", "u32"), ("variance", "f64")]),
    "five_year_margin_expansion_strategy": ("MarginExpansionConfig", [
        ("minCriteriaMet", "u32"), ("marginExpansionThreshold", "f64"), ("periods", "u32")]),
    "expense_surprise_detector_strategy": ("ExpenseSurpriseConfig", [
        ("minCriteriaMet", "u32"), ("expenseBeatThreshold", "f64"), ("marginExpansionThreshold", "f64")]),
    "earnings_quality_analysis_strategy": ("EarningsQualityConfig", [
        ("minCriteriaMet", "u32"), ("sloanMaxRatio", "f64"), ("cashFlowCoverage", "f64")]),
    "operating_cashflow_analysis_strategy": ("OcfAnalysisConfig", [
        ("minCriteriaMet", "u32"), ("ocfMarginThreshold", "f64"), ("growthPeriods", "u32")]),
    "eps_vs_fcf_divergence_strategy": ("EpsVsFcfDivergenceConfig", [
        ("minCriteriaMet", "u32"), ("maxDivergence", "f64"), ("fcfThreshold", "f64")]),
    "operating_leverage_trend_strategy": ("OperatingLeverageConfig", [
        ("minCriteriaMet", "u32"), ("minOperatingLeverage", "f64"), ("improvingPeriods", "u32")]),
    "ebitda_growth_vs_competition_strategy": ("EbitdaGrowthVsCompetitionConfig", [
        ("minCriteriaMet", "u32"), ("growthPremium", "f64"), ("period", "u32")]),
    "revenue_assets_efficiency_strategy": ("RevenueAssetsEfficiencyConfig", [
        ("minCriteriaMet", "u32"), ("revenueToAssetsThreshold", "f64"), ("improvingPeriods", "u32")]),
    "revenue_diversification_proxy_strategy": ("RevenueDiversificationConfig", [
        ("minCriteriaMet", "u32"), ("maxRevenueConcentration", "f64"), ("minCustomerCount", "f64")]),
    "revenue_per_employee_strategy": ("RevenuePerEmployeeConfig", [
        ("minCriteriaMet", "u32"), ("revenuePerEmployeeThreshold", "f64"), ("improvingPeriods", "u32")]),
    "rnd_intensity_tracker_strategy": ("RndIntensityConfig", [
        ("minCriteriaMet", "u32"), ("minRndIntensity", "f64"), ("maxRndIntensity", "f64")]),
    "roic_durability_sweep_strategy": ("RoicDurabilityConfig", [
        ("minCriteriaMet", "u32"), ("minRoicThreshold", "f64"), ("volatilityThreshold", "f64"),
        ("trendThreshold", "f64")]),
    "working_capital_efficiency_strategy": ("WorkingCapitalEfficiencyConfig", [
        ("minCriteriaMet", "u32"), ("currentRatioThreshold", "f64"), ("workingCapitalThreshold", "f64"),
        ("turnoverThreshold", "f64")]),
}
NAMES = sorted(SCREENS)

# The fields each screen accepts but never reads, with a value of their kind.
UNREAD = [
    ("cash_conversion_cycle_analysis_strategy", "improvingPeriods", 12),
    ("operating_margin_strategy", "increasingPeriods", 12),
    ("ebitda_margin_strategy", "increasingPeriods", 0),
    ("gross_profit_analysis_strategy", "stabilityPeriod", 9),
    ("gross_profit_analysis_strategy", "variance", 0.5),
    ("five_year_margin_expansion_strategy", "periods", 1),
    ("expense_surprise_detector_strategy", "expenseBeatThreshold", 0.5),
    ("operating_cashflow_analysis_strategy", "growthPeriods", 7),
    ("operating_leverage_trend_strategy", "improvingPeriods", 4294967295),
    ("ebitda_growth_vs_competition_strategy", "period", 12),
    ("revenue_assets_efficiency_strategy", "improvingPeriods", 9),
    ("revenue_per_employee_strategy", "improvingPeriods", 9),
    ("roic_durability_sweep_strategy", "volatilityThreshold", -3),
    ("roic_durability_sweep_strategy", "trendThreshold", 1e9),
]

FIELDS = ["revenue", "cost_of_revenue", "gross_profit", "net_income", "eps", "total_assets", "current_assets",
          "current_liabilities", "total_liabilities", "total_debt", "shareholders_equity", "operating_income",
          "cost_and_expenses", "research_and_development_expenses", "operating_cash_flow", "capital_expenditure",
          "interest_expense", "shares_outstanding", "market_cap", "ebitda", "cash_and_equivalents", "asset_turnover"]


def report(symbol="AAA", **data):
    return {"symbol": symbol, "date": 1.0, "filing_date": 2.0, "period": "Q1", "data": data}


def run(name, *args, **kwargs):
    return getattr(velmoric, name)(*args, **kwargs)


def points(name, datas, **config):
    """Points of each report: the largest minCriteriaMet that still flags it."""
    reports = [report(**d) for d in datas]
    total = np.zeros(len(reports), dtype=int)
    for k in range(1, 10):
        total += run(name, reports, {**config, "minCriteriaMet": k})
    return total.tolist()


def keys_text(keys):
    quoted = [f"`{k}`" for k in keys]
    if len(quoted) == 1:
        return quoted[0]
    if len(quoted) == 2:
        return " or ".join(quoted)
    return "one of " + ", ".join(quoted)


@pytest.fixture(scope="module")
def mixed_reports():
    """Reports with random subsets of the fields, of both signs, zeros and exact thresholds."""
    rng = random.Random(31)
    values = [0.0, 1.0, -1.0, 0.7, 1.5, 6.0, 25.0, 100.0, 300.0, 1000.0, -250.0, 2e5]
    reports = []
    for i in range(300):
        data = {f: rng.choice(values) * rng.choice([1, 3, 0.5]) for f in FIELDS if rng.random() < 0.6}
        reports.append(report(symbol="S%d" % (i % 7), **data))
    reports += [report(), report(**MUNGER), report(**FISHER)]
    return reports


# ---- the road the quality screens share ----

def test_every_quality_screen_is_exported():
    assert len(SCREENS) == 23
    for name in SCREENS:
        assert name in velmoric.__all__
        assert getattr(velmoric, name).__text_signature__ == "(points, config=None)"


@pytest.mark.parametrize("name", NAMES)
def test_errors_come_in_road_order(name):
    record, fields = SCREENS[name]
    good = [report(revenue=1.0)]
    expect_error(lambda: run(name, [], {"minCriteriaMet": -1}), ValueError, "points must not be empty")
    expect_error(lambda: run(name, [], {"minCriteriaMet": object()}), ValueError,
                 "unsupported Python object; expected a JSON-compatible value", "config")
    expect_error(lambda: run(name, [{"data": {}}], {"bogus": 1}), ValueError,
                 "invalid points: missing field `symbol`")
    expect_error(lambda: run(name, good + [report(revenue="x")], "x"), ValueError,
                 'invalid points: invalid type: string "x", expected f64')
    expect_error(lambda: run(name, "points"), TypeError, None, "points")
    expect_error(lambda: run(name, good, {"minCriteriaMet": 1}, None), TypeError)


@pytest.mark.parametrize("name", NAMES)
def test_configuration_reader_messages(name):
    record, fields = SCREENS[name]
    keys = [k for k, _ in fields]
    n = len(fields)
    cases = [
        ({"foo_bar": 1}, f"unknown field `fooBar`, expected {keys_text(keys)}"),
        ({"MinCriteriaMet": 1}, f"unknown field `MinCriteriaMet`, expected {keys_text(keys)}"),
        # the entry whose key sorts first decides
        ({"minCriteriaMet": -1, "aaa": 1}, f"unknown field `aaa`, expected {keys_text(keys)}"),
        ({"minCriteriaMet": -1, "zzz": 1}, "invalid value: integer `-1`, expected u32"),
        ([], f"invalid length 0, expected struct {record} with {n} element{'s' if n > 1 else ''}"),
        ([None] * (n + 1), f"invalid length {n + 1}, expected fewer elements in array"),
        ("strong", f'invalid type: string "strong", expected struct {record}'),
        (5, f"invalid type: integer `5`, expected struct {record}"),
        (True, f"invalid type: boolean `true`, expected struct {record}"),
        (math.nan, f"invalid type: null, expected struct {record}"),
        ({"min_criteria_met": 2.0}, "invalid type: floating point `2.0`, expected u32"),
        ({"minCriteriaMet": 4294967296}, "invalid value: integer `4294967296`, expected u32"),
        ({"minCriteriaMet": True}, "invalid type: boolean `true`, expected u32"),
    ]
    if n > 1:
        cases.append(([None] * (n - 1), f"invalid length {n - 1}, expected struct {record} with {n} elements"))
    for key, kind in fields:
        if kind == "f64":
            cases.append(({key: "0.1"}, f'invalid type: string "0.1", expected f64'))
            cases.append(({key: [1]}, "invalid type: sequence, expected f64"))
        else:
            cases.append(({key: 2.5}, "invalid type: floating point `2.5`, expected u32"))
            cases.append(({key: {}}, "invalid type: map, expected u32"))
    for config, message in cases:
        expect_error(lambda: run(name, [report(revenue=1.0)], config), ValueError, "invalid config: " + message)


@pytest.mark.parametrize("name", NAMES)
def test_equivalent_configurations(name, mixed_reports):
    record, fields = SCREENS[name]
    keys = [k for k, _ in fields]
    published = velmoric.strategy_defaults(name)["params"]
    assert sorted(published) == sorted(keys)
    expected = run(name, mixed_reports)
    assert expected.dtype == np.int8 and expected.shape == (len(mixed_reports),) and expected.flags.c_contiguous
    assert set(expected.tolist()) <= {0, 1} and 0 < expected.sum() < len(mixed_reports)
    snake = {"".join("_" + c.lower() if c.isupper() else c for c in k): v for k, v in published.items()}
    for config in [None, {}, dict.fromkeys(keys), [None] * len(keys), tuple([None] * len(keys)),
                   dict.fromkeys(keys, math.nan), published, snake, [published[k] for k in keys]]:
        assert run(name, mixed_reports, config).tolist() == expected.tolist(), config
    assert run(name, points=tuple(mixed_reports), config=None).tolist() == expected.tolist()
    # a sequence that is not a list takes the converting road and must agree
    assert run(name, collections.UserList(mixed_reports), {}).tolist() == expected.tolist()


@pytest.mark.parametrize("name", NAMES)
def test_count_bounds_the_flags(name, mixed_reports):
    assert run(name, mixed_reports + [report()], {"minCriteriaMet": 0}).tolist() == [1] * (len(mixed_reports) + 1)
    assert run(name, mixed_reports, {"min_criteria_met": 4294967295}).tolist() == [0] * len(mixed_reports)
    # snake_case wins over its camelCase twin
    assert (run(name, mixed_reports, {"minCriteriaMet": 0, "min_criteria_met": 4294967295}).tolist()
            == [0] * len(mixed_reports))


@pytest.mark.parametrize("name", [n for n in NAMES if n != "cash_conversion_cycle_check_strategy"])
def test_each_report_is_judged_alone(name, mixed_reports):
    flags = run(name, mixed_reports).tolist()
    assert run(name, mixed_reports[::-1]).tolist() == flags[::-1]
    assert [run(name, [r])[0] for r in mixed_reports[:40]] == flags[:40]


@pytest.mark.parametrize("name, key, value", UNREAD)
def test_unread_fields_keep_their_type_test(name, key, value, mixed_reports):
    assert run(name, mixed_reports, {key: value}).tolist() == run(name, mixed_reports).tolist()
    kind = dict(SCREENS[name][1])[key]
    bad, message = (2.5, "floating point `2.5`, expected u32") if kind == "u32" else ("x", 'string "x", expected f64')
    expect_error(lambda: run(name, mixed_reports, {key: bad}), ValueError, "invalid config: invalid type: " + message)
    if kind == "u32":
        expect_error(lambda: run(name, mixed_reports, {key: -1}), ValueError,
                     "invalid config: invalid value: integer `-1`, expected u32")


@pytest.mark.parametrize("name", NAMES)
def test_non_finite_figures_are_absent(name, mixed_reports):
    poisoned = [report(**{**r["data"], "market_cap": math.nan if "market_cap" not in r["data"] else r["data"]["market_cap"],
                          "dividend_yield": math.inf})
                for r in mixed_reports]
    assert run(name, poisoned).tolist() == run(name, mixed_reports).tolist()


# ---- the criteria, as the points each report earns ----

MUNGER = dict(revenue=1000, operating_income=300, total_assets=1500, cash_and_equivalents=200,
              current_liabilities=300, operating_cash_flow=250, capital_expenditure=50, ebitda=350, total_debt=500,
              asset_turnover=0.8, net_income=200, market_cap=4000, interest_expense=20)
FISHER = dict(revenue=1000, research_and_development_expenses=50, cost_of_revenue=600, asset_turnover=0.6,
              current_assets=500, current_liabilities=300, net_income=100, total_assets=1000,
              operating_cash_flow=150, capital_expenditure=50, shares_outstanding=100, operating_income=120)
DUPONT = dict(revenue=1000, net_income=100, shareholders_equity=500, total_liabilities=700, asset_turnover=0.9)
ROC = dict(net_income=160, shareholders_equity=800, total_assets=2000, current_liabilities=400,
           cash_and_equivalents=100, operating_income=300)


def without(d, *keys):
    return {k: v for k, v in d.items() if k not in keys}


CASES = [
    # capital expenditure: nothing without it; intensity over positive revenue, efficiency over positive capex
    ("capex_discipline_strategy", dict(revenue=1000, capital_expenditure=50, net_income=100, operating_cash_flow=200), {}, 3),
    ("capex_discipline_strategy", dict(revenue=1000, net_income=100, operating_cash_flow=200), {}, 0),
    ("capex_discipline_strategy", dict(revenue=1000, capital_expenditure=100, net_income=150, operating_cash_flow=100), {}, 0),
    ("capex_discipline_strategy", dict(revenue=1000, capital_expenditure=99.9, net_income=150, operating_cash_flow=100), {}, 3),
    ("capex_discipline_strategy", dict(revenue=1000, capital_expenditure=-50, net_income=100, operating_cash_flow=20), {}, 2),
    ("capex_discipline_strategy", dict(revenue=-1000, capital_expenditure=5), {}, 0),
    ("capex_discipline_strategy", dict(revenue=0, capital_expenditure=-5), {}, 0),
    ("capex_discipline_strategy", dict(revenue=1000, capital_expenditure=50), {"maxCapexToRevenue": 0.05}, 0),
    ("capex_discipline_strategy", dict(net_income=100, capital_expenditure=50), {"capexEfficiencyThreshold": 1.99}, 1),
    # cash conversion ratio over revenue of either sign; a fixed turnover bound of 6
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=200, revenue=1000, asset_turnover=1.2), {}, 2),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=-50, revenue=1000), {}, 1),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=100, revenue=0, asset_turnover=7), {}, 2),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=100, revenue=-1000), {}, 2),
    ("cash_conversion_cycle_analysis_strategy", dict(asset_turnover=6.0), {}, 0),
    ("cash_conversion_cycle_analysis_strategy", dict(asset_turnover=6.0001), {}, 1),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=200, revenue=1000), {"cccThreshold": 0.2}, 1),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=200, revenue=1000), {"cccThreshold": 0.2000001}, 2),
    ("cash_conversion_cycle_analysis_strategy", dict(operating_cash_flow=30000, revenue=1000), {}, 1),
    # quality at a fair price
    ("charlie_munger_strategy", MUNGER, {}, 8),
    ("charlie_munger_strategy", {**without(MUNGER, "asset_turnover"), "market_cap": 6000}, {}, 6),
    ("charlie_munger_strategy", dict(total_assets=1500, cash_and_equivalents=200, current_liabilities=300,
                                     operating_income=200.1), {}, 1),
    ("charlie_munger_strategy", dict(total_assets=1500, cash_and_equivalents=200, current_liabilities=300,
                                     operating_income=200), {}, 0),
    ("charlie_munger_strategy", dict(total_assets=1500, current_liabilities=300, operating_income=240.1), {}, 1),
    ("charlie_munger_strategy", dict(total_assets=1500, current_liabilities=300, operating_income=240), {}, 0),
    ("charlie_munger_strategy", dict(total_assets=500, cash_and_equivalents=200, current_liabilities=300,
                                     operating_income=10), {}, 0),
    ("charlie_munger_strategy", dict(total_assets=100, current_liabilities=300, operating_income=-100), {}, 0),
    ("charlie_munger_strategy", dict(operating_income=150.1, revenue=1000), {}, 2),
    ("charlie_munger_strategy", dict(operating_income=150, revenue=1000), {}, 1),
    ("charlie_munger_strategy", dict(operating_income=-200, revenue=-1000), {}, 1),
    ("charlie_munger_strategy", dict(revenue=1000, operating_cash_flow=150.1, capital_expenditure=50), {}, 2),
    ("charlie_munger_strategy", dict(revenue=1000, operating_cash_flow=150, capital_expenditure=50), {}, 1),
    ("charlie_munger_strategy", dict(revenue=1000, operating_cash_flow=500), {}, 1),
    ("charlie_munger_strategy", dict(ebitda=100, total_debt=399.9, cash_and_equivalents=100), {}, 1),
    ("charlie_munger_strategy", dict(ebitda=100, total_debt=400, cash_and_equivalents=100), {}, 0),
    ("charlie_munger_strategy", dict(ebitda=100, total_debt=299), {}, 1),
    ("charlie_munger_strategy", dict(ebitda=-100, total_debt=50), {}, 0),
    ("charlie_munger_strategy", dict(ebitda=0, total_debt=50), {}, 0),
    ("charlie_munger_strategy", dict(asset_turnover=0.7), {}, 0),
    ("charlie_munger_strategy", dict(asset_turnover=0.7001), {}, 1),
    ("charlie_munger_strategy", dict(revenue=0), {}, 0),
    ("charlie_munger_strategy", dict(revenue=0.01), {}, 1),
    ("charlie_munger_strategy", dict(net_income=200, market_cap=4999), {}, 1),
    ("charlie_munger_strategy", dict(net_income=200, market_cap=5000), {}, 0),
    ("charlie_munger_strategy", dict(net_income=-100, market_cap=4000), {}, 0),
    ("charlie_munger_strategy", dict(net_income=0, market_cap=4000), {}, 0),
    ("charlie_munger_strategy", dict(operating_income=200.1, interest_expense=20), {}, 1),
    ("charlie_munger_strategy", dict(operating_income=200, interest_expense=20), {}, 0),
    ("charlie_munger_strategy", dict(operating_income=10, interest_expense=0), {}, 0),
    ("charlie_munger_strategy", dict(operating_income=-100, interest_expense=-5), {}, 0),
    # growth checklist; an absent cost of revenue leaves the whole revenue as gross margin
    ("philip_fisher_strategy", FISHER, {}, 8),
    ("philip_fisher_strategy", without(FISHER, "research_and_development_expenses"), {}, 7),
    ("philip_fisher_strategy", dict(revenue=1000, research_and_development_expenses=30.1), {}, 3),
    ("philip_fisher_strategy", dict(revenue=1000, research_and_development_expenses=30), {}, 2),
    ("philip_fisher_strategy", dict(revenue=1000, cost_of_revenue=700), {}, 1),
    ("philip_fisher_strategy", dict(revenue=1000, cost_of_revenue=699.9), {}, 2),
    ("philip_fisher_strategy", dict(revenue=-5), {}, 1),
    ("philip_fisher_strategy", dict(asset_turnover=0.5), {}, 0),
    ("philip_fisher_strategy", dict(asset_turnover=0.5001), {}, 1),
    ("philip_fisher_strategy", dict(revenue=1000, current_assets=450, current_liabilities=200), {}, 2),
    ("philip_fisher_strategy", dict(revenue=1000, current_assets=449.9, current_liabilities=200), {}, 3),
    ("philip_fisher_strategy", dict(revenue=1000, current_assets=300, current_liabilities=300), {}, 2),
    ("philip_fisher_strategy", dict(revenue=-1000, current_assets=100, current_liabilities=300), {}, 1),
    ("philip_fisher_strategy", dict(net_income=80.1, total_assets=1000), {}, 1),
    ("philip_fisher_strategy", dict(net_income=80, total_assets=1000), {}, 0),
    ("philip_fisher_strategy", dict(net_income=-10, total_assets=-100), {}, 1),
    ("philip_fisher_strategy", dict(shares_outstanding=100, operating_cash_flow=150, capital_expenditure=150), {}, 0),
    ("philip_fisher_strategy", dict(shares_outstanding=100, operating_cash_flow=150.1, capital_expenditure=150), {}, 1),
    ("philip_fisher_strategy", dict(shares_outstanding=0, operating_cash_flow=150, capital_expenditure=50), {}, 0),
    ("philip_fisher_strategy", dict(shares_outstanding=-100, operating_cash_flow=50, capital_expenditure=100), {}, 1),
    ("philip_fisher_strategy", dict(revenue=1000, operating_income=0.1), {}, 3),
    ("philip_fisher_strategy", dict(revenue=1000, operating_income=0), {}, 2),
    ("philip_fisher_strategy", {}, {}, 0),
    # DuPont: equity must be positive for the return and the multiplier
    ("dupont_roe_strategy", DUPONT, {}, 4),
    ("dupont_roe_strategy", {**DUPONT, "total_liabilities": 1000}, {}, 3),
    ("dupont_roe_strategy", {**DUPONT, "total_liabilities": 999}, {}, 4),
    ("dupont_roe_strategy", {**DUPONT, "shareholders_equity": 0}, {}, 2),
    ("dupont_roe_strategy", dict(shareholders_equity=-200, total_liabilities=700, net_income=100), {}, 0),
    ("dupont_roe_strategy", dict(shareholders_equity=-200, total_liabilities=700, net_income=-100), {}, 0),
    ("dupont_roe_strategy", dict(net_income=75.1, shareholders_equity=500), {}, 1),
    ("dupont_roe_strategy", dict(net_income=75, shareholders_equity=500), {}, 0),
    ("dupont_roe_strategy", dict(net_income=50, revenue=1000), {}, 0),
    ("dupont_roe_strategy", dict(net_income=50.1, revenue=1000), {}, 1),
    ("dupont_roe_strategy", dict(net_income=-100, revenue=-1000), {}, 1),
    ("dupont_roe_strategy", dict(asset_turnover=0.7), {}, 0),
    ("dupont_roe_strategy", dict(asset_turnover=0.71), {}, 1),
    ("dupont_roe_strategy", dict(total_liabilities=-100, shareholders_equity=500), {"maxEquityMultiplier": 0.81}, 1),
    ("dupont_roe_strategy", DUPONT, {"minRoe": 0.2, "minNetMargin": 0.1, "minAssetTurnover": 0.9,
                                     "maxEquityMultiplier": 2.4}, 0),
    # return on capital: invested capital must be positive, total assets may be of any sign but 0
    ("return_on_capital_strategy", ROC, {}, 3),
    ("return_on_capital_strategy", without(ROC, "net_income"), {}, 1),
    ("return_on_capital_strategy", dict(total_assets=2000, current_liabilities=400, operating_income=160.1), {}, 1),
    ("return_on_capital_strategy", dict(total_assets=2000, current_liabilities=400, operating_income=160), {}, 0),
    ("return_on_capital_strategy", dict(total_assets=2000, cash_and_equivalents=400, current_liabilities=400,
                                        operating_income=120.1), {}, 1),
    ("return_on_capital_strategy", dict(total_assets=500, cash_and_equivalents=100, current_liabilities=400,
                                        operating_income=10), {}, 0),
    ("return_on_capital_strategy", dict(total_assets=0, current_liabilities=100, operating_income=-50,
                                        net_income=5), {}, 0),
    ("return_on_capital_strategy", dict(net_income=100, total_assets=2000), {}, 0),
    ("return_on_capital_strategy", dict(net_income=100.1, total_assets=2000), {}, 1),
    ("return_on_capital_strategy", dict(net_income=-200, total_assets=-2000), {}, 1),
    ("return_on_capital_strategy", dict(net_income=120.1, shareholders_equity=800), {}, 1),
    ("return_on_capital_strategy", dict(net_income=120, shareholders_equity=800), {}, 0),
    ("return_on_capital_strategy", dict(net_income=-200, shareholders_equity=-800), {}, 0),
    # margin levels: revenue of either sign but 0
    ("operating_margin_strategy", dict(revenue=1000, operating_income=200, operating_cash_flow=150), {}, 4),
    ("operating_margin_strategy", dict(revenue=1000, operating_income=150, operating_cash_flow=150), {}, 3),
    ("operating_margin_strategy", dict(revenue=1000, operating_income=150.1), {}, 3),
    ("operating_margin_strategy", dict(revenue=0, operating_income=10, operating_cash_flow=5), {}, 2),
    ("operating_margin_strategy", dict(revenue=-100, operating_income=-30), {}, 1),
    ("operating_margin_strategy", dict(operating_cash_flow=5), {}, 1),
    ("operating_margin_strategy", dict(revenue=1000, operating_income=150), {"marginThreshold": 0.1}, 3),
    ("ebitda_margin_strategy", dict(revenue=1000, ebitda=250, operating_cash_flow=300, capital_expenditure=100), {}, 4),
    ("ebitda_margin_strategy", dict(operating_income=300, revenue=1000, operating_cash_flow=200,
                                    capital_expenditure=50), {}, 2),
    ("ebitda_margin_strategy", dict(ebitda=150, operating_income=400, revenue=1000), {}, 1),
    ("ebitda_margin_strategy", dict(ebitda=200, revenue=1000), {}, 1),
    ("ebitda_margin_strategy", dict(ebitda=200.1, revenue=1000), {}, 2),
    ("ebitda_margin_strategy", dict(operating_income=400), {}, 0),
    ("ebitda_margin_strategy", dict(revenue=1000, operating_cash_flow=150, capital_expenditure=50), {}, 0),
    ("ebitda_margin_strategy", dict(revenue=1000, operating_cash_flow=150.1, capital_expenditure=50), {}, 1),
    ("ebitda_margin_strategy", dict(revenue=1000, operating_cash_flow=100, capital_expenditure=-80, ebitda=-79), {}, 2),
    ("ebitda_margin_strategy", dict(ebitda=10, capital_expenditure=10), {}, 1),
    ("gross_profit_analysis_strategy", dict(revenue=1000, cost_of_revenue=700, gross_profit=300), {}, 3),
    ("gross_profit_analysis_strategy", dict(revenue=1000), {}, 2),
    ("gross_profit_analysis_strategy", dict(revenue=1000, cost_of_revenue=800, gross_profit=500), {}, 2),
    ("gross_profit_analysis_strategy", dict(revenue=1000, cost_of_revenue=799.9), {}, 2),
    ("gross_profit_analysis_strategy", dict(cost_of_revenue=-5), {}, 1),
    ("gross_profit_analysis_strategy", dict(revenue=0, cost_of_revenue=0), {}, 0),
    ("gross_profit_analysis_strategy", dict(revenue=0, cost_of_revenue=0, gross_profit=1), {}, 1),
    ("gross_profit_analysis_strategy", {}, {}, 0),
    # margins above a threshold: the five-year net margin counts as 0 when it cannot be formed
    ("five_year_margin_expansion_strategy", dict(revenue=1000, net_income=60), {}, 2),
    ("five_year_margin_expansion_strategy", dict(revenue=1000, net_income=50), {}, 1),
    ("five_year_margin_expansion_strategy", dict(revenue=1000, net_income=50, operating_income=10), {}, 2),
    ("five_year_margin_expansion_strategy", dict(revenue=1000, net_income=30, operating_income=100), {}, 2),
    ("five_year_margin_expansion_strategy", dict(operating_income=100), {}, 1),
    ("five_year_margin_expansion_strategy", dict(operating_income=100), {"marginExpansionThreshold": -0.1}, 2),
    ("five_year_margin_expansion_strategy", dict(revenue=0, net_income=10), {"marginExpansionThreshold": -0.1}, 1),
    ("five_year_margin_expansion_strategy", dict(revenue=0, net_income=10), {}, 0),
    ("five_year_margin_expansion_strategy", dict(revenue=-1000, net_income=-100), {}, 2),
    ("five_year_margin_expansion_strategy", dict(revenue=1000, net_income=-100), {"marginExpansionThreshold": -0.2}, 1),
    ("expense_surprise_detector_strategy", dict(revenue=1000, operating_income=30, net_income=25,
                                                operating_cash_flow=10), {}, 3),
    ("expense_surprise_detector_strategy", dict(revenue=1000, operating_income=20, net_income=20,
                                                operating_cash_flow=10), {}, 1),
    ("expense_surprise_detector_strategy", dict(operating_cash_flow=10, operating_income=30, net_income=25), {}, 1),
    ("expense_surprise_detector_strategy", dict(revenue=1000, operating_income=100.1, net_income=100),
     {"marginExpansionThreshold": 0.1}, 1),
    ("expense_surprise_detector_strategy", dict(revenue=-1000, operating_income=-30, net_income=-25), {}, 2),
    # earnings backed by cash; nothing counts without net income
    ("earnings_quality_analysis_strategy", dict(operating_cash_flow=130, total_assets=1000, eps=2), {}, 0),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=130, total_assets=1000, eps=2), {}, 3),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=120, total_assets=1000), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=-50, operating_cash_flow=-40, total_assets=1000, eps=3), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=130, total_assets=0), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=130, total_assets=-1000), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=199.9, total_assets=1000), {}, 2),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=200, total_assets=1000), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=0.1, total_assets=1000), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=0, total_assets=1000), {}, 0),
    ("earnings_quality_analysis_strategy", dict(net_income=100, operating_cash_flow=120.1), {}, 1),
    ("earnings_quality_analysis_strategy", dict(net_income=0, eps=5), {}, 0),
    ("earnings_quality_analysis_strategy", dict(net_income=1, eps=0), {}, 0),
    # a positive operating cash flow is worth two points
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=5), {}, 2),
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=0, revenue=-10), {}, 0),
    ("operating_cashflow_analysis_strategy", dict(revenue=100), {"ocfMarginThreshold": -1}, 0),
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=10, revenue=100), {}, 2),
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=10.1, revenue=100), {}, 3),
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=5, revenue=-10), {}, 2),
    ("operating_cashflow_analysis_strategy", dict(operating_cash_flow=-5, revenue=100), {"ocfMarginThreshold": -0.1}, 1),
    # EPS against free cash flow per share; nothing counts without it
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=250, capital_expenditure=50,
                                            shares_outstanding=0), {}, 0),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=250, shares_outstanding=100), {}, 0),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, capital_expenditure=50, shares_outstanding=100), {}, 0),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=250, capital_expenditure=50,
                                            shares_outstanding=100), {}, 2),
    ("eps_vs_fcf_divergence_strategy", dict(operating_cash_flow=150, capital_expenditure=50, shares_outstanding=100), {}, 1),
    ("eps_vs_fcf_divergence_strategy", dict(eps=-1, operating_cash_flow=100, capital_expenditure=50,
                                            shares_outstanding=100), {}, 2),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=300, capital_expenditure=50,
                                            shares_outstanding=100), {"maxDivergence": 0.25}, 2),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=300, capital_expenditure=50,
                                            shares_outstanding=100), {"maxDivergence": 0.2500001}, 3),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=200, capital_expenditure=50,
                                            shares_outstanding=100), {"maxDivergence": 0.2500001}, 2),
    ("eps_vs_fcf_divergence_strategy", dict(operating_cash_flow=250, capital_expenditure=50,
                                            shares_outstanding=100), {"fcfThreshold": 2}, 0),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=50, capital_expenditure=250,
                                            shares_outstanding=-100), {}, 2),
    ("eps_vs_fcf_divergence_strategy", dict(eps=2, operating_cash_flow=50, capital_expenditure=-150,
                                            shares_outstanding=100), {}, 2),
    # operating leverage over positive revenue; the EBITDA premium over any revenue but 0
    ("operating_leverage_trend_strategy", dict(revenue=1000, operating_income=100, cost_and_expenses=900), {}, 2),
    ("operating_leverage_trend_strategy", dict(operating_income=100, cost_and_expenses=900), {}, 1),
    ("operating_leverage_trend_strategy", dict(revenue=1000, operating_income=-700, cost_and_expenses=1700), {}, 1),
    ("operating_leverage_trend_strategy", dict(revenue=1000, operating_income=100, cost_and_expenses=1600), {}, 3),
    ("operating_leverage_trend_strategy", dict(revenue=0, operating_income=5, cost_and_expenses=10), {}, 1),
    ("operating_leverage_trend_strategy", dict(revenue=-100, operating_income=-10, cost_and_expenses=-200), {}, 0),
    ("operating_leverage_trend_strategy", dict(revenue=100, cost_and_expenses=150), {}, 0),
    ("operating_leverage_trend_strategy", dict(revenue=100, cost_and_expenses=150.1), {}, 1),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=80, operating_income=20, revenue=1000), {}, 3),
    ("ebitda_growth_vs_competition_strategy", dict(operating_income=60, revenue=1000), {}, 2),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=40, operating_income=90, revenue=1000), {}, 2),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=50, revenue=1000), {}, 1),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=50.1, revenue=1000), {}, 2),
    ("ebitda_growth_vs_competition_strategy", dict(operating_income=-10, revenue=-100), {}, 2),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=10, operating_income=5, revenue=0), {}, 1),
    ("ebitda_growth_vs_competition_strategy", dict(ebitda=10, operating_income=5), {}, 1),
    # efficiency
    ("revenue_assets_efficiency_strategy", dict(revenue=100, total_assets=0), {}, 1),
    ("revenue_assets_efficiency_strategy", dict(revenue=100, total_assets=0, asset_turnover=1.2), {}, 2),
    ("revenue_assets_efficiency_strategy", dict(revenue=50, total_assets=100, asset_turnover=1.0), {}, 1),
    ("revenue_assets_efficiency_strategy", dict(revenue=50.1, total_assets=100), {}, 2),
    ("revenue_assets_efficiency_strategy", dict(revenue=-10, total_assets=-20), {}, 0),
    ("revenue_assets_efficiency_strategy", dict(revenue=50, total_assets=100), {"revenueToAssetsThreshold": 0.2}, 2),
    ("revenue_diversification_proxy_strategy", dict(total_assets=1000, market_cap=0.3), {}, 0),
    ("revenue_diversification_proxy_strategy", dict(total_assets=1000.1, market_cap=0.31, revenue=1), {}, 3),
    ("revenue_diversification_proxy_strategy", dict(market_cap=4), {"maxRevenueConcentration": 5}, 0),
    ("revenue_diversification_proxy_strategy", dict(total_assets=10), {"minCustomerCount": 9}, 1),
    ("revenue_per_employee_strategy", dict(revenue=200000), {}, 0),
    ("revenue_per_employee_strategy", dict(revenue=200000.01, operating_income=1, net_income=1), {}, 3),
    ("revenue_per_employee_strategy", dict(revenue=5, operating_income=0, net_income=-1), {"revenuePerEmployeeThreshold": 4}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=5, revenue=100), {}, 2),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=20, revenue=100), {}, 2),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=21, revenue=100), {}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=4.99, revenue=100), {}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=5, revenue=0), {}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=-10, revenue=-100), {}, 2),
    ("rnd_intensity_tracker_strategy", dict(operating_income=5), {}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=-5), {}, 1),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=5, operating_income=5), {}, 1),
    ("rnd_intensity_tracker_strategy", {}, {}, 0),
    ("rnd_intensity_tracker_strategy", dict(research_and_development_expenses=30, revenue=100),
     {"minRndIntensity": 0.3, "maxRndIntensity": 0.3}, 2),
    ("roic_durability_sweep_strategy", dict(total_assets=1000, current_liabilities=200, operating_income=80), {}, 2),
    ("roic_durability_sweep_strategy", dict(total_assets=1000, current_liabilities=200, operating_income=80,
                                            cash_and_equivalents=800), {}, 1),
    ("roic_durability_sweep_strategy", dict(total_assets=1000, current_liabilities=200, operating_income=64), {}, 1),
    ("roic_durability_sweep_strategy", dict(total_assets=1000, current_liabilities=200, operating_income=64.1), {}, 2),
    ("roic_durability_sweep_strategy", dict(operating_income=-10, total_assets=50, current_liabilities=100), {}, 0),
    ("roic_durability_sweep_strategy", dict(net_income=-5, shareholders_equity=-50), {}, 0),
    ("roic_durability_sweep_strategy", dict(net_income=5, shareholders_equity=50), {}, 2),
    ("working_capital_efficiency_strategy", dict(current_assets=150, current_liabilities=100), {}, 1),
    ("working_capital_efficiency_strategy", dict(current_assets=150, current_liabilities=100, revenue=200), {}, 2),
    ("working_capital_efficiency_strategy", dict(current_assets=150.1, current_liabilities=100), {}, 2),
    ("working_capital_efficiency_strategy", dict(current_assets=150, current_liabilities=100, revenue=100), {}, 1),
    ("working_capital_efficiency_strategy", dict(current_assets=150, current_liabilities=100, revenue=100.1), {}, 2),
    ("working_capital_efficiency_strategy", dict(current_assets=100, current_liabilities=100, revenue=500), {}, 0),
    ("working_capital_efficiency_strategy", dict(current_assets=80, current_liabilities=100, revenue=500),
     {"workingCapitalThreshold": -100}, 1),
    ("working_capital_efficiency_strategy", dict(current_assets=10, current_liabilities=0), {}, 1),
    ("working_capital_efficiency_strategy", dict(current_assets=-100, current_liabilities=-50, revenue=500), {}, 1),
    ("working_capital_efficiency_strategy", dict(revenue=500), {}, 0),
]


@pytest.mark.parametrize("name, data, config, expected", CASES)
def test_criteria_points(name, data, config, expected):
    assert points(name, [data], **config) == [expected]


def test_default_counts_decide_the_flags():
    munger = [report(**MUNGER), report(**{**without(MUNGER, "asset_turnover"), "market_cap": 6000})]
    assert velmoric.charlie_munger_strategy(munger).tolist() == [1, 0]
    assert velmoric.charlie_munger_strategy(munger, [6]).tolist() == [1, 1]
    assert velmoric.philip_fisher_strategy([report(**FISHER)], (8,)).tolist() == [1]
    dupont = [report(**DUPONT), report(**{**DUPONT, "total_liabilities": 1000})]
    assert velmoric.dupont_roe_strategy(dupont).tolist() == [1, 1]
    assert velmoric.dupont_roe_strategy(dupont, {"minCriteriaMet": 4}).tolist() == [1, 0]
    # minCriteriaMet stands last in these two records
    assert velmoric.dupont_roe_strategy(dupont, [0.1, 0.02, 0.5, 2.4, 4]).tolist() == [0, 0]
    assert velmoric.dupont_roe_strategy(dupont, [0.1, 0.02, 0.5, 4.0, 4]).tolist() == [1, 1]
    expect_error(lambda: velmoric.dupont_roe_strategy(dupont, [2, 0.1, 0.02, 0.5, 4.0]), ValueError,
                 "invalid config: invalid type: floating point `4.0`, expected u32")
    expect_error(lambda: velmoric.return_on_capital_strategy(dupont, [0.2, 0.1, 0.15]), ValueError,
                 "invalid config: invalid length 3, expected struct ReturnOnCapitalConfig with 4 elements")
    assert velmoric.return_on_capital_strategy([report(**ROC)], [0.2, 0.08, 0.2, 1]).tolist() == [0]
    # the unread second element of the expense record, then its threshold
    surprise = [report(revenue=1000, operating_income=15, net_income=15)]
    assert velmoric.expense_surprise_detector_strategy(surprise, [2, 0.3, 0.01]).tolist() == [1]
    assert velmoric.expense_surprise_detector_strategy(surprise, [2, 0.001, 0.02]).tolist() == [0]
    # a positive cash flow alone meets the default count; the margin decides only at 1 or 3
    ocf = [report(operating_cash_flow=5, revenue=100), report(operating_cash_flow=5, revenue=40)]
    assert velmoric.operating_cashflow_analysis_strategy(ocf).tolist() == [1, 1]
    assert velmoric.operating_cashflow_analysis_strategy(ocf, {"minCriteriaMet": 3}).tolist() == [0, 1]
    assert velmoric.gross_profit_analysis_strategy([report(cost_of_revenue=-5), report()], [1, None, None, None]).tolist() == [1, 0]


# ---- the cycle check compares each report with the one before it in the list ----

def cycle(ratio, symbol="AAA"):
    return dict(operating_cash_flow=ratio * 1000, revenue=1000) if ratio is not None else {}


@pytest.mark.parametrize("reports, expected", [
    ([cycle(0.1)], [2]),
    ([cycle(10), cycle(2)], [2, 3]),
    ([cycle(7), cycle(2)], [2, 2]),           # a fall of exactly 5 is no improvement
    ([cycle(7.001), cycle(2)], [2, 3]),
    ([cycle(2), cycle(10)], [2, 2]),          # a rise is none; the first report has no predecessor
    ([cycle(6), cycle(-0.5)], [2, 2]),
    ([cycle(10), cycle(None), cycle(2)], [2, 0, 2]),   # the predecessor is the report just before, even unformed
    ([cycle(10), dict(revenue=0, operating_cash_flow=5), cycle(2)], [2, 0, 2]),
    ([cycle(10), dict(operating_cash_flow=2000), cycle(2)], [2, 0, 2]),
    ([cycle(10), dict(revenue=1000)], [2, 0]),
    ([cycle(70), cycle(60), cycle(59.99)], [1, 2, 2]),
    ([cycle(-10), cycle(-20)], [1, 2]),
    ([dict(operating_cash_flow=-10000, revenue=-1000), cycle(2)], [2, 3]),
])
def test_cycle_check_uses_the_report_before(reports, expected):
    assert points("cash_conversion_cycle_check_strategy", reports) == expected


def test_cycle_check_ignores_companies_and_dates():
    first, second = report("AAA", **cycle(10)), report("BBB", **cycle(2))
    second["date"], second["filing_date"] = -5.0, -6.0
    check = velmoric.cash_conversion_cycle_check_strategy
    assert check([first, second], {"minCriteriaMet": 3}).tolist() == [0, 1]
    assert check([second, first], {"minCriteriaMet": 3}).tolist() == [0, 0]
    assert check([first], {"minCriteriaMet": 3}).tolist() == [0]
    assert check([first, second], {"minImprovement": 8}).tolist() == [1, 1]
    assert check([first, second], {"minImprovement": 7.99, "minCriteriaMet": 3}).tolist() == [0, 1]
    assert check([first, second], [3, 1.5, None]).tolist() == [0, 0]
