import json
import pathlib

import numpy as np
import pytest

import velmoric as vm

TABLE = json.loads((pathlib.Path(__file__).with_name("function_table.json")).read_text())
SIGNATURES = dict((name, params) for name, params in TABLE)

# Every strategy with a Python function of its own, with its id.
IDS = {
    "alternative_data_strategy": "alternative-data",
    "altman_z_score_strategy": "altman-z-score",
    "benjamin_graham_strategy": "benjamin-graham-deep-value",
    "bill_miller_strategy": "bill-miller-contrarian-growth",
    "capex_discipline_strategy": "capex-discipline",
    "cash_burn_runway_strategy": "cash-burn-runway",
    "cash_conversion_cycle_analysis_strategy": "cash-conversion-cycle-analysis",
    "cash_conversion_cycle_check_strategy": "cash-conversion-cycle-check",
    "charlie_munger_strategy": "charlie-munger-quality",
    "classic_value_strategy": "classic-value",
    "composite_value_momentum_strategy": "composite-value-momentum",
    "debt_ebitdar_stress_test_strategy": "debt-ebitdar-stress-test",
    "dividend_growth_consistency_strategy": "dividend-growth-consistency",
    "dividend_strategy": "dividend-focused",
    "dual_momentum_strategy": "dual-momentum",
    "dupont_roe_strategy": "dupont-roe-analysis",
    "earnings_call_revenue_analysis_strategy": "earnings-call-revenue-analysis",
    "earnings_growth_vs_competition_strategy": "earnings-growth-vs-competition",
    "earnings_quality_analysis_strategy": "earnings-quality-analysis",
    "earnings_reinvestment_rate_strategy": "earnings-reinvestment-rate",
    "ebitda_growth_vs_competition_strategy": "ebitda-growth-vs-competition",
    "ebitda_margin_strategy": "ebitda-margin-analysis",
    "eps_vs_fcf_divergence_strategy": "eps-vs-fcf-divergence",
    "ev_ebitda_fair_value_strategy": "ev-ebitda-fair-value",
    "ev_fcf_10yr_band_strategy": "ev-fcf-10yr-band",
    "ev_revenue_multiples_strategy": "ev-revenue-multiples",
    "ev_sales_fair_value_strategy": "ev-sales-fair-value",
    "event_driven_strategy": "event-driven",
    "expense_surprise_detector_strategy": "expense-surprise-detector",
    "five_year_margin_expansion_strategy": "five-year-margin-expansion",
    "free_cash_flow_analysis_strategy": "free-cash-flow-analysis",
    "gross_profit_analysis_strategy": "gross-profit-analysis",
    "growth_investing_suite_strategy": "growth-investing-suite",
    "growth_quality_strategy": "growth-quality",
    "high_yield_reit_strategy": "high-yield-reit",
    "interest_coverage_buffer_strategy": "interest-coverage-buffer",
    "intrinsic_value_multi_metric_strategy": "intrinsic-value-multi-metric",
    "joel_greenblatt_strategy": "joel-greenblatt-magic-formula",
    "john_templeton_strategy": "john-templeton-value",
    "magic_formula_strategy": "magic-formula",
    "management_earnings_call_tone_analysis_strategy": "management-earnings-call-tone-analysis",
    "margin_of_safety_target_price_strategy": "margin-of-safety-target-price",
    "multi_factor_strategy": "multi-factor-portfolio",
    "multi_factor_suite_strategy": "multi-factor-suite",
    "multi_factor_value_strategy": "multi-factor-value",
    "net_cash_position_toggle_strategy": "net-cash-position-toggle",
    "normal_pe_future_fair_value_strategy": "normal-pe-future-fair-value",
    "ocf_coverage_dividends_strategy": "ocf-coverage-dividends",
    "on_chain_confirmation_strategy": "on-chain-confirmation",
    "operating_cashflow_analysis_strategy": "operating-cashflow-analysis",
    "operating_leverage_trend_strategy": "operating-leverage-trend",
    "operating_margin_strategy": "operating-margin-analysis",
    "peg_strategy": "peg-ratio-analysis",
    "philip_fisher_strategy": "philip-fisher-growth",
    "piotroski_strategy": "piotroski-f-score",
    "price_sales_fair_value_strategy": "price-sales-fair-value",
    "price_to_owner_earnings_strategy": "price-to-owner-earnings",
    "qarp_strategy": "qarp",
    "qoq_revenue_momentum_strategy": "qoq-revenue-momentum",
    "quality_investing_suite_strategy": "quality-investing-suite",
    "quality_strategy": "quality-investing",
    "quick_ratio_stress_test_strategy": "quick-ratio-stress-test",
    "return_of_capital_vs_growth_strategy": "return-of-capital-vs-growth",
    "return_on_capital_strategy": "return-on-capital-metrics",
    "revenue_assets_efficiency_strategy": "revenue-assets-efficiency",
    "revenue_diversification_proxy_strategy": "revenue-diversification-proxy",
    "revenue_growth_analysis_strategy": "revenue-growth-analysis",
    "revenue_growth_vs_competition_strategy": "revenue-growth-vs-competition",
    "revenue_growth_vs_competitors_strategy": "revenue-growth-vs-competitors",
    "revenue_per_employee_strategy": "revenue-per-employee",
    "revenue_volatility_score_strategy": "revenue-volatility-score",
    "risk_parity_strategy": "risk-parity",
    "rnd_intensity_tracker_strategy": "rnd-intensity-tracker",
    "roic_durability_sweep_strategy": "roic-durability-sweep",
    "seasonality_index_revenue_strategy": "seasonality-index-revenue",
    "solvency_strategy": "solvency-focused",
    "sustainable_growth_rate_strategy": "sustainable-growth-rate",
    "top_quartile_strategy": "top-quartile-growth",
    "value_investing_suite_strategy": "value-investing-suite",
    "value_momentum_pattern_strategy": "value-momentum-pattern",
    "value_strategy": "value-investing",
    "velmoric_value_momentum_strategy": "velmoric-value-momentum",
    "wacc_vs_roic_spread_strategy": "wacc-vs-roic-spread",
    "walter_schloss_strategy": "walter-schloss-asset-based-value",
    "working_capital_efficiency_strategy": "working-capital-efficiency",
    "working_capital_health_strategy": "working-capital-health",
}
VELMORIC = {
    "alternative_data_strategy", "composite_value_momentum_strategy", "dual_momentum_strategy",
    "event_driven_strategy", "growth_quality_strategy", "multi_factor_strategy", "multi_factor_value_strategy",
    "on_chain_confirmation_strategy", "qarp_strategy", "risk_parity_strategy", "value_momentum_pattern_strategy",
    "velmoric_value_momentum_strategy",
}


def kinds(values):
    return [type(x) for x in values]


def test_the_described_strategies_are_the_table_rows_before_the_lookups():
    # They are exactly the 86 strategy functions that precede the two lookups.
    names = [name for name, _ in TABLE]
    at = names.index("strategy_metadata")
    assert names[at + 1] == "strategy_defaults"
    assert set(names[at - 86:at]) == set(IDS) and len(IDS) == 86
    assert len(VELMORIC) == 12 and VELMORIC <= set(IDS)


def test_all_holds_every_function_of_the_table_in_its_order():
    assert vm.__all__ == [name for name, _ in TABLE] and len(vm.__all__) == 342


@pytest.mark.parametrize("key", sorted(IDS))
def test_every_key_answers_with_both_records(key):
    md = vm.strategy_metadata(key)
    assert list(md) == ["category", "default_timeframes", "description", "id", "name"]
    assert md["id"] == IDS[key]
    assert md["category"] == ("velmoric" if key in VELMORIC else "fundamental")
    assert md["default_timeframes"] in (["1d", "1w"], ["1m", "1y"], ["1m", "3m"])
    assert md["description"].isascii() and md["name"].isascii() and not md["description"].endswith(".")

    df = vm.strategy_defaults(key)
    assert list(df) == ["optimization_bounds", "params"]
    params = df["params"]
    assert params and list(params) == sorted(params)
    for value in params.values():
        assert type(value) in (int, float, bool, list)
    bounds = df["optimization_bounds"]
    if isinstance(bounds, np.ndarray):
        assert bounds.dtype == np.float64 and bounds.shape == (0,)
    else:
        assert type(bounds) is list and bounds
        for entry in bounds:
            assert list(entry) == ["max", "min", "param_name", "step"]
            assert entry["param_name"] in params
            assert entry["min"] <= params[entry["param_name"]] <= entry["max"]


def test_counts_across_the_keys():
    metadata = [vm.strategy_metadata(k) for k in IDS]
    timeframes = [tuple(m["default_timeframes"]) for m in metadata]
    assert (timeframes.count(("1d", "1w")), timeframes.count(("1m", "1y")), timeframes.count(("1m", "3m"))) \
        == (79, 5, 2)
    assert len({m["id"] for m in metadata}) == 86
    assert len({json.dumps(m) for m in metadata}) == 86  # no two keys share metadata
    with_bounds = {k for k in IDS if isinstance(vm.strategy_defaults(k)["optimization_bounds"], list)}
    assert len(with_bounds) == 15
    assert with_bounds - VELMORIC == {"dividend_strategy", "dividend_growth_consistency_strategy",
                                      "solvency_strategy"}


def test_altman_records_exactly():
    assert vm.strategy_metadata("altman_z_score_strategy") == {
        "category": "fundamental", "default_timeframes": ["1d", "1w"],
        "description": "Invests in companies with low bankruptcy risk", "id": "altman-z-score",
        "name": "Altman Z-Score Bankruptcy Prediction"}
    params = vm.strategy_defaults("altman_z_score_strategy")["params"]
    assert params == {"zScoreThreshold": 3} and type(params["zScoreThreshold"]) is int


@pytest.mark.parametrize("key, field, text", [
    ("ev_fcf_10yr_band_strategy", "name", "EV/FCF vs. 10-Yr Band"),
    ("joel_greenblatt_strategy", "description", "Greenblatt's magic formula"),
    ("dupont_roe_strategy", "description", "ROE breakdown: profitability, efficiency, leverage"),
    ("earnings_growth_vs_competition_strategy", "name", "Earnings Growth vs. Competitors"),
    ("revenue_growth_analysis_strategy", "name", "Revenue & Growth Analysis"),
    ("multi_factor_value_strategy", "description",
     "Combines P/FCF<15, PE<15, PB<1.5 with SuperTrend bullish confirmation, requiredFactors:1-3"),
    ("growth_quality_strategy", "description",
     "Combines EPS growth QoQ>10%, ROE>15%, and RSI>50 momentum confirmation"),
])
def test_texts_keep_their_punctuation(key, field, text):
    assert vm.strategy_metadata(key)[field] == text


@pytest.mark.parametrize("key, expected", [
    ("value_strategy", {"enableTimeBasedExit": True, "maxHoldBars": 60, "peThreshold": 15}),
    ("intrinsic_value_multi_metric_strategy", {"marginOfSafety": 0.2, "minCriteriaMet": 2, "minIntrinsicValue": 0}),
    ("top_quartile_strategy", {"metrics": ["revenue", "net_income", "operating_cash_flow", "eps"]}),
    ("earnings_call_revenue_analysis_strategy",
     {"minCriteriaMet": 2, "revenueGuidanceBeat": True, "revenueSentimentThreshold": 0.6}),
    ("working_capital_efficiency_strategy",
     {"currentRatioThreshold": 1.5, "minCriteriaMet": 2, "turnoverThreshold": 2, "workingCapitalThreshold": 0}),
    ("multi_factor_suite_strategy", {"growthWeight": 0.3, "qualityWeight": 0.3, "threshold": 0.6, "valueWeight": 0.4}),
    ("qarp_strategy", {"deThreshold": 1.0, "donchianPeriod": 20, "peThreshold": 20.0, "roeThreshold": 0.15}),
    ("risk_parity_strategy", {"riskTarget": 0.1, "volatilityPeriod": 252}),
])
def test_params_keep_their_number_kinds(key, expected):
    params = vm.strategy_defaults(key)["params"]
    assert list(params.items()) == list(expected.items())
    assert kinds(params.values()) == kinds(expected.values())


@pytest.mark.parametrize("key, rows", [
    ("dividend_strategy", [("payoutRatioMax", 0, 1, 0.05), ("minShareholderYield", 0.01, 0.2, 0.005)]),
    ("dividend_growth_consistency_strategy",
     [("minCriteriaMet", 1, 3, 1), ("minYearsConsistent", 1, 20, 1), ("minAvgGrowthRate", 0, 0.5, 0.01)]),
    ("solvency_strategy", [("maxDebtToAssets", 0, 1, 0.05), ("minInterestCoverage", 1, 10, 0.5)]),
    ("dual_momentum_strategy", [("momentumPeriod", 20.0, 500.0, 10.0)]),
    ("value_momentum_pattern_strategy",
     [("pfcfThreshold", 5.0, 25.0, 1.0), ("patternMinDistance", 3.0, 10.0, 1.0),
      ("patternTolerance", 0.005, 0.05, 0.005)]),
])
def test_bounds_keep_their_order_and_kinds(key, rows):
    got = [(b["param_name"], b["min"], b["max"], b["step"]) for b in vm.strategy_defaults(key)["optimization_bounds"]]
    assert got == rows
    assert [kinds(r) for r in got] == [kinds(r) for r in rows]


@pytest.mark.parametrize("keys", [
    ["benjamin_graham_strategy", "bill_miller_strategy", "charlie_munger_strategy", "john_templeton_strategy",
     "philip_fisher_strategy", "walter_schloss_strategy"],
    ["earnings_growth_vs_competition_strategy", "ebitda_growth_vs_competition_strategy",
     "revenue_growth_vs_competition_strategy"],
    ["growth_investing_suite_strategy", "quality_investing_suite_strategy", "value_investing_suite_strategy"],
])
def test_shared_defaults(keys):
    first = vm.strategy_defaults(keys[0])["params"]
    assert all(vm.strategy_defaults(k)["params"] == first for k in keys[1:])


def test_answers_are_fresh_objects():
    first = vm.strategy_metadata("piotroski_strategy")
    first["default_timeframes"].append("1y")
    vm.strategy_defaults("dividend_strategy")["optimization_bounds"].clear()
    assert vm.strategy_metadata("piotroski_strategy")["default_timeframes"] == ["1d", "1w"]
    assert len(vm.strategy_defaults("dividend_strategy")["optimization_bounds"]) == 2
    assert vm.strategy_metadata(name="piotroski_strategy") == vm.strategy_metadata("piotroski_strategy")


class Name(str):
    pass


def test_a_str_subclass_is_matched_by_its_text():
    assert vm.strategy_metadata(Name("peg_strategy")) == vm.strategy_metadata("peg_strategy")
    assert vm.strategy_defaults(Name("peg_strategy"))["params"] == {"maxPegRatio": 1.5}


@pytest.mark.parametrize("fn", [vm.strategy_metadata, vm.strategy_defaults])
@pytest.mark.parametrize("name", [
    "", "Altman_Z_Score_Strategy", " altman_z_score_strategy", "altman_z_score_strategy ",
    "altman_z_score_strategy_metadata", "altman_z_score_strategy_defaults", "altman-z-score", "rsi",
    "buy_and_hold", "peg_strategy\x00", "qarp_strategyé",
])
def test_unknown_names(fn, name):
    with pytest.raises(ValueError) as info:
        fn(name)
    assert str(info.value) == "Unknown strategy: " + name


@pytest.mark.parametrize("fname", ["strategy_metadata", "strategy_defaults"])
@pytest.mark.parametrize("call, message", [
    (lambda f: f(), "{}() missing 1 required positional argument: 'name'"),
    (lambda f: f("peg_strategy", "x"), "{}() takes 1 positional arguments but 2 were given"),
    (lambda f: f(key="peg_strategy"), "{}() got an unexpected keyword argument 'key'"),
    (lambda f: f("peg_strategy", name="peg_strategy"), "{}() got multiple values for argument 'name'"),
])
def test_argument_binding_errors(fname, call, message):
    with pytest.raises(TypeError) as info:
        call(getattr(vm, fname))
    assert str(info.value) == message.format(fname)


@pytest.mark.parametrize("fn", [vm.strategy_metadata, vm.strategy_defaults])
@pytest.mark.parametrize("value, error", [(1, TypeError), (None, TypeError), (b"peg_strategy", TypeError),
                                          ("\ud800", UnicodeEncodeError)])
def test_name_conversion_errors_carry_the_note(fn, value, error):
    with pytest.raises(error) as info:
        fn(value)
    if value == 1:
        assert str(info.value) == "'int' object is not an instance of 'str'"
    assert info.value.__notes__ == ["while processing 'name'"]


# A small, varied universe: the reported params fed back as configuration must
# change nothing, so every threshold has values on both of its sides.
DAY = 86_400_000.0
T0 = 1_600_000_000_000.0
FIELDS = [
    "revenue", "cost_of_revenue", "gross_profit", "net_income", "eps", "total_assets", "current_assets",
    "current_liabilities", "total_liabilities", "total_debt", "shareholders_equity", "retained_earnings",
    "operating_income", "cost_and_expenses", "research_and_development_expenses", "operating_cash_flow",
    "capital_expenditure", "interest_expense", "shares_outstanding", "common_stock", "market_cap",
    "enterprise_value", "ebitda", "dividends_per_share", "dividends_paid", "share_repurchases",
    "cash_and_equivalents", "property_plant_equipment", "analyst_target_price", "rating", "asset_turnover", "dcf",
    "ffo_per_share", "affo_per_share", "payout_ratio_ffo", "forward_annual_dividend_rate", "dividend_yield",
    "dividend_growth_3y", "dividend_growth_5y",
]
RATIO_FIELDS = {"rating": (1, 5), "asset_turnover": (0.2, 2.0), "payout_ratio_ffo": (0.3, 1.2),
                "dividend_yield": (0.0, 0.1), "dividend_growth_3y": (-0.1, 0.2), "dividend_growth_5y": (-0.1, 0.2),
                "eps": (-1.0, 8.0), "dividends_per_share": (0.0, 4.0), "ffo_per_share": (1.0, 10.0),
                "affo_per_share": (0.5, 9.0), "forward_annual_dividend_rate": (0.0, 5.0),
                "analyst_target_price": (60.0, 160.0), "dcf": (50.0, 170.0)}
N_BARS = 300


def _fixture():
    rng = np.random.default_rng(33)
    closes = 100.0 + np.cumsum(rng.normal(0.0, 1.5, N_BARS))
    bars = [{"time": T0 + i * DAY, "open": c - 0.5, "high": c + 1.0, "low": c - 1.0, "close": c,
             "volume": 1000.0 + 10 * i} for i, c in enumerate(closes)]
    points = []
    for symbol in ("AAA", "BBB", "CCC"):
        for q in range(20):
            scale = rng.uniform(0.5, 2.0) * 1e9
            data = {}
            for field in FIELDS:
                lo, hi = RATIO_FIELDS.get(field, (-0.1, 1.0))
                data[field] = float(rng.uniform(lo, hi) * (1 if field in RATIO_FIELDS else scale))
            data["shares_outstanding"] = float(rng.uniform(1e7, 1e8))
            date = T0 + q * 14 * DAY
            points.append({"symbol": symbol, "date": date, "filing_date": date + 5 * DAY, "period": f"Q{q % 4 + 1}",
                           "data": data})
    factors = [{"symbol": s, "date": T0 + i * 7 * DAY, "value": float(v)}
               for s in ("AAA", "BBB", "CCC", "DDD") for i, v in enumerate(rng.uniform(-5.0, 40.0, 12))]
    on_chain = [{"time": T0 + i * DAY, "metric": "exchangeNetflow", "value": float(v)}
                for i, v in enumerate(rng.normal(0.0, 100.0, N_BARS))]
    prediction = [{"time": T0 + i * DAY, "market_id": m, "price": float(p), "volume": 10.0}
                  for m in ("m1", "m2") for i, p in enumerate(rng.uniform(0.2, 0.95, N_BARS))]
    rows = [{"symbol": f"S{i}", "date": T0, "value": float(v)} for i, v in enumerate(rng.normal(0.0, 1.0, 30))]
    matrix = 100.0 + np.cumsum(rng.normal(0.0, 1.0, (4, N_BARS)), axis=1)
    return {"points": points, "prices": bars, "factors": factors, "on_chain_data": on_chain,
            "prediction_data": prediction, "value_factors": rows, "quality_factors": rows[::-1],
            "momentum_factors": rows[5:] + rows[:5], "closes": matrix}


FIXTURE = _fixture()


def _arguments(key):
    names = [p.strip() for p in SIGNATURES[key].split(",")]
    assert names[-1] == "config=None"
    args = [FIXTURE[n] for n in names[:-1]]
    if key == "multi_factor_strategy":
        args[-1] = FIXTURE["prices"][:len(FIXTURE["value_factors"])]
    return args


def _same(a, b):
    if isinstance(a, np.ndarray):
        assert isinstance(b, np.ndarray) and a.dtype == b.dtype
        np.testing.assert_array_equal(a, b)
    else:
        assert a == b


@pytest.mark.parametrize("key", sorted(IDS))
def test_reported_params_are_the_functions_defaults(key):
    fn = getattr(vm, key)
    args = _arguments(key)
    params = vm.strategy_defaults(key)["params"]
    _same(fn(*args, config=params), fn(*args))


def test_described_strategies_are_not_technical_strategies():
    assert not {"fundamental", "velmoric"} & set(vm.get_all_categories())
    assert vm.get_strategy_by_id("altman-z-score") is None and vm.get_strategy_by_id("qarp") is None
    assert not set(IDS.values()) & set(vm.get_strategy_defaults())
    with pytest.raises(ValueError) as info:
        vm.run_strategy("qarp", {"closes": [1.0, 2.0, 3.0]})
    assert str(info.value) == "Unknown strategy: qarp"
