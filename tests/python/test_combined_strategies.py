"""The multi-input and portfolio strategy functions: the shared roads and each core."""
import math

import numpy as np
import pytest
import velmoric as vm

from helpers import expect_error

DAY = 86_400_000.0

# name -> (first list, second list)
COMBINED = {
    "qarp_strategy": ("points", "prices"),
    "composite_value_momentum_strategy": ("points", "prices"),
    "velmoric_value_momentum_strategy": ("points", "prices"),
    "growth_quality_strategy": ("points", "prices"),
    "multi_factor_value_strategy": ("points", "prices"),
    "alternative_data_strategy": ("on_chain_data", "prediction_data"),
    "value_momentum_pattern_strategy": ("points", "prices"),
    "intrinsic_value_multi_metric_strategy": ("points", "prices"),
    "margin_of_safety_target_price_strategy": ("points", "prices"),
    "event_driven_strategy": ("prediction_data", "prices"),
    "on_chain_confirmation_strategy": ("on_chain_data", "prices"),
}
CONFIG_NAMES = {
    "qarp_strategy": "QarpConfig",
    "composite_value_momentum_strategy": "CompositeValueMomentumConfig",
    "velmoric_value_momentum_strategy": "VelmoricValueMomentumConfig",
    "growth_quality_strategy": "GrowthQualityConfig",
    "multi_factor_value_strategy": "MultiFactorValueConfig",
    "alternative_data_strategy": "AlternativeDataConfig",
    "value_momentum_pattern_strategy": "ValueMomentumPatternConfig",
    "intrinsic_value_multi_metric_strategy": "IntrinsicValueMultiMetricConfig",
    "margin_of_safety_target_price_strategy": "MarginOfSafetyTargetPriceConfig",
    "event_driven_strategy": "EventDrivenConfig",
    "on_chain_confirmation_strategy": "OnChainConfirmationConfig",
}


def bars(closes, start=0.0, step=1.0):
    return [{"time": start + i * step, "open": c, "high": c + 1, "low": c - 1, "close": c, "volume": 1000.0}
            for i, c in enumerate(closes)]


def report(filing_date, symbol="AAA", **data):
    return {"symbol": symbol, "date": filing_date, "filing_date": filing_date, "period": "Q1", "data": data}


def odds(time, market, price):
    return {"time": time, "market_id": market, "price": price, "volume": 1.0}


def flow(time, value, metric="exchangeNetflow"):
    return {"time": time, "metric": metric, "value": value}


SAMPLE = {
    "points": [report(-1.0, dcf=150.0, analyst_target_price=130.0, rating=1.0, market_cap=1e3, eps=10.0,
                      operating_cash_flow=100.0, net_income=300.0, shareholders_equity=1e3, total_liabilities=500.0),
               report(30.0, eps=12.0, net_income=400.0, shareholders_equity=1e3, total_liabilities=500.0)],
    "prices": bars([100.0 + 10 * math.sin(i / 6) + i / 4 for i in range(80)]),
    "prediction_data": [odds(float(i), "m", 0.5 + 0.05 * i) for i in range(8)],
    "on_chain_data": [flow(i * DAY, 10.0 + i * i) for i in range(8)] + [flow(0.0, -1.0)],
}


def call(name, first=None, second=None, *rest, **kw):
    a, b = COMBINED[name]
    return getattr(vm, name)(SAMPLE[a] if first is None else first, SAMPLE[b] if second is None else second,
                             *rest, **kw)


# ---- the combined road ----

@pytest.mark.parametrize("name", sorted(COMBINED))
def test_every_function_reads_its_lists_and_config_in_road_order(name):
    a, b = COMBINED[name]
    fn = getattr(vm, name)
    record = "struct " + CONFIG_NAMES[name]
    expect_error(lambda: fn(SAMPLE[a]), TypeError, f"{name}() missing 1 required positional argument: '{b}'")
    expect_error(lambda: fn(SAMPLE[a], SAMPLE[b], None, None), TypeError,
                 f"{name}() takes from 2 to 3 positional arguments but 4 were given")
    expect_error(lambda: fn("abc", SAMPLE[b]), TypeError, None, a)
    # conversions of both lists and the config come before any record is read
    expect_error(lambda: fn([{"x": 1}], [{1: 2}]), ValueError, "dict keys must be strings", b)
    expect_error(lambda: fn([], [], {2: 3}), ValueError, "dict keys must be strings", "config")
    # both lists are read before either is checked for emptiness
    assert str(expect_error(lambda: fn([], [{"x": 1}]), ValueError)).startswith(f"invalid {b}: missing field")
    expect_error(lambda: fn([], [], {"bogus": 1}), ValueError, f"{a} must not be empty")
    expect_error(lambda: fn(SAMPLE[a], [], {"bogus": 1}), ValueError, f"{b} must not be empty")
    expect_error(lambda: fn(SAMPLE[a], SAMPLE[b], 5), ValueError, f"invalid config: invalid type: integer `5`, expected {record}")
    expect_error(lambda: fn(SAMPLE[a], SAMPLE[b], math.nan), ValueError,
                 f"invalid config: invalid type: null, expected {record}")


@pytest.mark.parametrize("name", sorted(COMBINED))
def test_absent_none_empty_and_reported_defaults_agree(name):
    params = vm.strategy_defaults(name)["params"]
    results = [call(name), call(name, None, None, None), call(name, config={}), call(name, config=params),
               call(name, config=[None] * len(params))]
    for r in results:
        assert r.dtype == np.int8 and r.ndim == 1
        np.testing.assert_array_equal(r, results[0])


@pytest.mark.parametrize("name, config, message", [
    ("qarp_strategy", {"roeThreshhold": 0.2},
     "unknown field `roeThreshhold`, expected one of `roeThreshold`, `deThreshold`, `peThreshold`, `donchianPeriod`"),
    ("qarp_strategy", {"donchianPeriod": 20.0}, "invalid type: floating point `20.0`, expected u32"),
    ("qarp_strategy", [0.2, 0.8], "invalid length 2, expected struct QarpConfig with 4 elements"),
    ("qarp_strategy", [0.2, 0.8, 18, 30, 1], "invalid length 5, expected fewer elements in array"),
    ("velmoric_value_momentum_strategy", {"smaLength": 3},
     "unknown field `smaLength`, expected `peThreshold` or `smaPeriod`"),
    ("alternative_data_strategy", {"period": 3},
     "unknown field `period`, expected one of `exchangeThreshold`, `exchangePeriod`, `oddsThreshold`, `oddsPeriod`"),
    ("event_driven_strategy", {"period": 3},
     "unknown field `period`, expected `oddsThreshold` or `smaPeriod`"),
    ("intrinsic_value_multi_metric_strategy", {"margin": 3},
     "unknown field `margin`, expected one of `minCriteriaMet`, `marginOfSafety`, `minIntrinsicValue`"),
    ("margin_of_safety_target_price_strategy", {"momentumPeriod": 2.5},
     "invalid type: floating point `2.5`, expected u32"),
    ("margin_of_safety_target_price_strategy", {"momentum_period": -1}, "invalid value: integer `-1`, expected u32"),
    ("value_momentum_pattern_strategy", {"patternMinDistance": 5.0},
     "invalid type: floating point `5.0`, expected u32"),
    ("on_chain_confirmation_strategy", {"netflowThreshold": True},
     "invalid type: boolean `true`, expected f64"),
    ("event_driven_strategy", [0.5], "invalid length 1, expected struct EventDrivenConfig with 2 elements"),
    ("event_driven_strategy", [0.5, 10, 1], "invalid length 3, expected fewer elements in array"),
    ("intrinsic_value_multi_metric_strategy", [1, 0.1],
     "invalid length 2, expected struct IntrinsicValueMultiMetricConfig with 3 elements"),
])
def test_configuration_reader_messages(name, config, message):
    expect_error(lambda: call(name, config=config), ValueError, "invalid config: " + message)


def test_config_keys_by_either_spelling_and_by_position():
    prices = bars([100.0 + i for i in range(12)])
    data = [odds(5.0, "m", 0.6)]
    by_key = vm.event_driven_strategy(data, prices, {"odds_threshold": 0.5, "smaPeriod": 10})
    np.testing.assert_array_equal(by_key, [0] * 10 + [1, 1])
    np.testing.assert_array_equal(vm.event_driven_strategy(data, prices, [0.5, 10]), by_key)
    np.testing.assert_array_equal(vm.event_driven_strategy(data, prices, {"oddsThreshold": 0.5, "sma_period": 10}),
                                  by_key)
    # a NaN value arrives as null and takes the default 0.7
    np.testing.assert_array_equal(vm.event_driven_strategy(data, prices, {"oddsThreshold": math.nan, "smaPeriod": 10}),
                                  [0] * 12)


PORTFOLIO = ["multi_factor_strategy", "risk_parity_strategy", "dual_momentum_strategy"]


def test_all_fourteen_are_exported():
    names = sorted(COMBINED) + PORTFOLIO
    assert len(names) == 14
    assert set(names) <= set(vm.__all__)
    for name in names:
        assert vm.__dict__[name].__name__ == name


def test_identical_inputs_give_identical_outputs():
    for name in COMBINED:
        first, second = call(name), call(name)
        assert first is not second
        np.testing.assert_array_equal(first, second)


# ---- the value cores: one flag per report, paired by position ----

@pytest.mark.parametrize("name, data, close, config, expected", [
    ("intrinsic_value_multi_metric_strategy", {"dcf": 100.0}, 70.0, None, 1),
    ("intrinsic_value_multi_metric_strategy", {"dcf": 100.0}, 85.0, None, 1),
    ("intrinsic_value_multi_metric_strategy", {"dcf": 100.0}, 100.0, None, 0),
    ("intrinsic_value_multi_metric_strategy", {}, 100.0, None, 0),
    ("intrinsic_value_multi_metric_strategy", {}, 100.0, {"min_criteria_met": 0}, 1),
    ("intrinsic_value_multi_metric_strategy", {"dcf": 100.0}, 90.0, [1, 0.1, 0], 1),
    ("margin_of_safety_target_price_strategy", {"analyst_target_price": 130.0}, 100.0, None, 1),
    ("margin_of_safety_target_price_strategy", {"analyst_target_price": 110.0}, 100.0, None, 0),
    ("margin_of_safety_target_price_strategy", {"analyst_target_price": 120.0}, 100.0, None, 0),
    ("margin_of_safety_target_price_strategy", {"rating": 4.0}, 100.0, None, 0),
    ("margin_of_safety_target_price_strategy", {"analyst_target_price": 90.0, "rating": 2.0}, 100.0, None, 1),
])
def test_value_cores_count_their_tests(name, data, close, config, expected):
    np.testing.assert_array_equal(getattr(vm, name)([report(0.0, **data)], bars([close]), config), [expected])


def test_value_cores_pair_reports_and_bars_by_position():
    reports = [report(9.0 - i, dcf=100.0) for i in range(5)]
    np.testing.assert_array_equal(vm.intrinsic_value_multi_metric_strategy(reports, bars([70.0] * 3)), [1, 1, 1, 0, 0])
    np.testing.assert_array_equal(
        vm.intrinsic_value_multi_metric_strategy(reports, bars([70.0] * 3), {"minCriteriaMet": 0}), [1, 1, 1, 0, 0])
    assert len(vm.intrinsic_value_multi_metric_strategy(reports[:3], bars([70.0] * 5, start=1e12))) == 3
    target = [report(0.0, analyst_target_price=130.0)]
    for period in (5, 30, 1000):
        np.testing.assert_array_equal(
            vm.margin_of_safety_target_price_strategy(target, bars([100.0]), {"momentumPeriod": period}), [1])


# ---- the alternative-data cores ----

def test_event_driven_odds_are_each_markets_latest_price():
    prices = bars([100.0 + i for i in range(8)])
    spike_then_fall = [odds(0.0, "a", 0.9), odds(5.0, "a", 0.3), odds(0.0, "b", 0.2)]
    np.testing.assert_array_equal(vm.event_driven_strategy(spike_then_fall, prices, {"smaPeriod": 3}),
                                  [0, 0, 0, 1, 1, 0, 0, 0])
    two_markets = [odds(0.0, "a", 0.4), odds(0.0, "b", 0.8)]
    np.testing.assert_array_equal(vm.event_driven_strategy(two_markets, prices, {"smaPeriod": 3}),
                                  [0, 0, 0, 1, 1, 1, 1, 1])
    late = [odds(100.0, "a", 0.9)]
    assert not vm.event_driven_strategy(late, prices, {"smaPeriod": 3}).any()
    np.testing.assert_array_equal(vm.event_driven_strategy(late, prices, {"smaPeriod": 3, "oddsThreshold": -0.5}),
                                  [0, 0, 0, 1, 1, 1, 1, 1])
    assert not vm.event_driven_strategy(two_markets, prices[:20]).any()  # fewer than 21 bars
    assert not vm.event_driven_strategy(two_markets, prices, {"smaPeriod": 0}).any()


def test_on_chain_confirmation_needs_an_outflow_at_the_crossover():
    prices = bars([10.0, 9, 8, 7, 6, 5, 9, 12, 15, 18])
    config = {"fast_ema": 2, "slow_ema": 3}
    crossover = [0] * 6 + [1, 0, 0, 0]
    assert not vm.on_chain_confirmation_strategy([flow(0.0, 5.0, "price")], prices, config).any()
    np.testing.assert_array_equal(
        vm.on_chain_confirmation_strategy([flow(0.0, 5.0, "price")], prices, {**config, "netflowThreshold": -1}),
        crossover)
    np.testing.assert_array_equal(vm.on_chain_confirmation_strategy([flow(0.0, -0.2)], prices, config), crossover)
    assert not vm.on_chain_confirmation_strategy([flow(0.0, -0.1)], prices, config).any()
    assert not vm.on_chain_confirmation_strategy([flow(0.0, -0.2, "exchangenetflow")], prices, config).any()
    np.testing.assert_array_equal(
        vm.on_chain_confirmation_strategy([flow(6.0, 5.0), flow(6.0, -5.0)], prices, config), crossover)
    assert not vm.on_chain_confirmation_strategy([flow(0.0, -5.0)], prices, {**config, "fast_ema": 0}).any()


def test_alternative_data_pairs_the_momenta_by_position():
    market = [odds(float(i), "m", 1.0 + 0.1 * i) for i in range(5)]
    np.testing.assert_array_equal(
        vm.alternative_data_strategy([flow(i * DAY, v) for i, v in enumerate([10.0, 12.0, 15.0])], market), [1, 1])
    np.testing.assert_array_equal(
        vm.alternative_data_strategy([flow(i * DAY, v) for i, v in enumerate([10.0, 10.1, 12.0])], market), [0, 1])
    np.testing.assert_array_equal(vm.alternative_data_strategy([flow(0.0, 1.0, "price")], market), [0, 0])
    empty = vm.alternative_data_strategy([flow(0.0, 1.0, "price")], market[:3])
    assert empty.dtype == np.int8 and empty.shape == (0,)


# ---- reports and bars ----

QUALITY = [report(-1.0, net_income=30.0, shareholders_equity=100.0, total_liabilities=50.0, eps=10.0)]


def test_qarp_breaks_out_while_quality_is_cheap():
    rising = bars([100.0 + i for i in range(25)])
    np.testing.assert_array_equal(vm.qarp_strategy(QUALITY, rising), [0] * 20 + [1] * 5)
    flat = rising[:22] + [dict(rising[21], time=22.0)] + rising[23:]
    np.testing.assert_array_equal(vm.qarp_strategy(QUALITY, flat), [0] * 20 + [1, 1, 0, 1, 1])
    assert not vm.qarp_strategy(QUALITY, rising, {"donchian_period": 0}).any()
    np.testing.assert_array_equal(vm.qarp_strategy(QUALITY, rising, {"roe_threshold": 0.2}),
                                  vm.qarp_strategy(QUALITY, rising, {"roeThreshold": 0.2}))
    assert not vm.qarp_strategy(QUALITY, rising, [0.2, 0.8, 18, 30]).any()  # the period outlasts the bars
    np.testing.assert_array_equal(vm.qarp_strategy(QUALITY, rising, [0.2, 0.8, 18, 5]), [0] * 5 + [1] * 20)


@pytest.mark.parametrize("name", ["qarp_strategy", "composite_value_momentum_strategy",
                                  "velmoric_value_momentum_strategy"])
def test_no_positive_eps_means_no_price_to_earnings(name):
    no_eps = [dict(QUALITY[0], data=dict(QUALITY[0]["data"], eps=0.0))]
    signals = getattr(vm, name)(no_eps, SAMPLE["prices"])
    assert len(signals) == len(SAMPLE["prices"]) and not signals.any()


# A sound report filed before the bars, then one whose ratio under test stands over a base of 0 or below, filed
# at bar 5; it leaves the other ratios' figures out, so the other criteria keep seeing the first report. Each row
# gives the signal bars while the second report is in force from bar 5 on, and those once the sound figures are
# filed again at `again`, from which bar the criterion passes again.
SOUND = dict(net_income=30.0, shareholders_equity=100.0, total_liabilities=50.0, eps=10.0)
UNSOUND = {
    "loss over a negative equity": dict(net_income=-30.0, shareholders_equity=-100.0, eps=10.0),
    "earnings over an equity of 0": dict(net_income=30.0, shareholders_equity=0.0, eps=10.0),
    "debt over a negative equity": dict(total_liabilities=50.0, shareholders_equity=-100.0, eps=10.0),
    "a loss per share": dict(eps=-1.0),
    "no earnings per share": dict(eps=0.0),
}
TWELVE = bars([100.0 + i for i in range(12)])
VEE = bars([10.0, 9, 8, 7, 6, 5, 9, 12, 15, 18])  # the 2-bar average crosses the 3-bar one at bar 6
BEFORE_5, AGAIN_AT_8 = [3, 4], [3, 4, 8, 9, 10, 11]
BASE_CASES = [
    ("qarp_strategy", "loss over a negative equity", {"donchianPeriod": 3}, TWELVE, 8.0, BEFORE_5, AGAIN_AT_8),
    ("qarp_strategy", "earnings over an equity of 0", {"donchianPeriod": 3}, TWELVE, 8.0, BEFORE_5, AGAIN_AT_8),
    ("qarp_strategy", "debt over a negative equity", {"donchianPeriod": 3}, TWELVE, 8.0, BEFORE_5, AGAIN_AT_8),
    ("qarp_strategy", "a loss per share", {"donchianPeriod": 3}, TWELVE, 8.0, BEFORE_5, AGAIN_AT_8),
    ("growth_quality_strategy", "loss over a negative equity", {"rsiPeriod": 3, "minEpsGrowth": -1}, TWELVE, 8.0,
     BEFORE_5, AGAIN_AT_8),
    ("growth_quality_strategy", "earnings over an equity of 0", {"rsiPeriod": 3, "minEpsGrowth": -1}, TWELVE, 8.0,
     BEFORE_5, AGAIN_AT_8),
    ("velmoric_value_momentum_strategy", "a loss per share", {"smaPeriod": 3}, TWELVE, 8.0, BEFORE_5, AGAIN_AT_8),
    ("velmoric_value_momentum_strategy", "no earnings per share", {"smaPeriod": 3}, TWELVE, 8.0, BEFORE_5,
     AGAIN_AT_8),
    ("multi_factor_value_strategy", "a loss per share",
     {"superTrendPeriod": 3, "superTrendMultiplier": 0.5, "requiredFactors": 1}, TWELVE, 8.0, [4], [4, 8, 10, 11]),
    ("composite_value_momentum_strategy", "a loss per share", {"rsiPeriod": 2, "maFastPeriod": 2, "maSlowPeriod": 3},
     VEE, 6.0, [], [6]),
]


@pytest.mark.parametrize("name, case, config, prices, again, in_force, sound_again", BASE_CASES,
                         ids=[f"{row[0]}: {row[1]}" for row in BASE_CASES])
def test_a_ratio_over_a_base_of_zero_or_below_fails_while_its_report_is_in_force(
        name, case, config, prices, again, in_force, sound_again):
    fn = getattr(vm, name)
    sound, unsound = report(-1.0, **SOUND), report(5.0, **UNSOUND[case])
    # the sound report alone would signal on the bars the unsound one takes over
    assert set(np.flatnonzero(fn([sound], prices, config))) > set(in_force)
    np.testing.assert_array_equal(np.flatnonzero(fn([sound, unsound], prices, config)), in_force)
    np.testing.assert_array_equal(np.flatnonzero(fn([sound, unsound, report(again, **SOUND)], prices, config)),
                                  sound_again)


def test_growth_quality_counts_unknown_figures_as_zero():
    later = [report(1e9, eps=1.0, net_income=1.0, shareholders_equity=1.0)]
    rising = bars([100.0 + i for i in range(20)])
    assert not vm.growth_quality_strategy(later, rising).any()
    np.testing.assert_array_equal(vm.growth_quality_strategy(later, rising, {"minEpsGrowth": -1, "minRoe": -1}),
                                  [0] * 14 + [1] * 6)


def test_multi_factor_value_requirements():
    prices = SAMPLE["prices"]
    anything = vm.multi_factor_value_strategy(QUALITY, prices, {"requiredFactors": 0})
    assert anything.any() and not anything[:14].any()
    assert not vm.multi_factor_value_strategy(QUALITY, prices, {"requiredFactors": 4}).any()
    assert not vm.multi_factor_value_strategy(QUALITY, prices, {"requiredFactors": 0, "superTrendPeriod": 0}).any()
    np.testing.assert_array_equal(vm.multi_factor_value_strategy(QUALITY, prices, {"superTrendMultiplier": 2}),
                                  vm.multi_factor_value_strategy(QUALITY, prices, {"superTrendMultiplier": 2.0}))
    expect_error(lambda: vm.multi_factor_value_strategy(QUALITY, prices, [15, 15, 1.5]), ValueError,
                 "invalid config: invalid length 3, expected struct MultiFactorValueConfig with 6 elements")


PER_REPORT = {"intrinsic_value_multi_metric_strategy", "margin_of_safety_target_price_strategy"}


@pytest.mark.parametrize("name", sorted(n for n, (_, b) in COMBINED.items() if b == "prices"))
def test_one_signal_per_bar_or_per_report(name):
    a, _ = COMBINED[name]
    for count in (1, 7, 80):
        expected = len(SAMPLE[a]) * 3 if name in PER_REPORT else count
        assert len(call(name, SAMPLE[a] * 3, SAMPLE["prices"][:count])) == expected


# ---- value and pattern ----

def test_value_momentum_pattern_buys_the_inverse_breakout_when_cheap():
    # An inverse head and shoulders: shoulders at bars 5 and 25, head at 15, neckline break at 28.
    way = [(0, 130), (5, 120), (10, 125), (15, 110), (20, 125), (25, 120), (35, 140)]
    closes = []
    for (x0, y0), (x1, y1) in zip(way, way[1:]):
        closes += [y0 + (y1 - y0) * (x - x0) / (x1 - x0) for x in range(x0 if x0 == 0 else x0 + 1, x1 + 1)]
    prices = [{"time": float(i), "open": c, "high": c + 0.5, "low": c - 0.5, "close": c, "volume": 1.0}
              for i, c in enumerate(closes)]
    cheap = [report(0.0, market_cap=1000.0, operating_cash_flow=150.0, capital_expenditure=50.0)]
    signals = vm.value_momentum_pattern_strategy(cheap, prices)
    assert len(signals) == len(prices) and list(np.flatnonzero(signals)) == [28]
    assert not vm.value_momentum_pattern_strategy(cheap, prices, {"pfcfThreshold": 10}).any()
    assert not vm.value_momentum_pattern_strategy([report(29.0, **cheap[0]["data"])], prices).any()
    assert not vm.value_momentum_pattern_strategy(cheap, prices[:14]).any()


# ---- the portfolio functions ----

MATRIX = [[100.0, 110.0, 99.0], [50.0, 50.0, 55.0], [10.0, 10.0, 10.0], [0.0, 10.0, 11.0]]


@pytest.mark.parametrize("name, closes, config, expected", [
    ("risk_parity_strategy", MATRIX, {"volatility_period": 2}, [1 / 3, 2 / 3, 0, 0]),
    ("risk_parity_strategy", np.array(MATRIX)[:2].T.copy().T, [2, None], [1 / 3, 2 / 3]),  # column-major
    ("risk_parity_strategy", [[100, 110, 99], [50, 50, 55]], {"volatilityPeriod": 2, "riskTarget": 5.0},
     [1 / 3, 2 / 3]),
    ("risk_parity_strategy", MATRIX, None, [0, 0, 0, 0]),  # 3 closes against a period of 252
    ("risk_parity_strategy", np.zeros((3, 0)), None, [0, 0, 0]),
    ("dual_momentum_strategy", [[100, 105, 110], [50, 40, 60], [10, 12, 9]], {"momentumPeriod": 2}, [0, 1, 0]),
    ("dual_momentum_strategy", [[100, 105, 110], [50, 40, 45]], {"momentum_period": 2}, [1, 0]),
    ("dual_momentum_strategy", [[100, 0, 110], [50, 0, 55]], [2, None], [1, 0]),
    ("dual_momentum_strategy", [[100, 1, 110]], {"momentumPeriod": 2, "riskFreeRate": 0.5}, [1]),
    ("dual_momentum_strategy", [[math.nan, 1, 2], [100, 1, 99]], {"momentumPeriod": 2}, [0, 0]),
    ("dual_momentum_strategy", np.zeros((3, 0)), None, [0, 0, 0]),
])
def test_allocators(name, closes, config, expected):
    weights = getattr(vm, name)(closes, config)
    assert weights.dtype == np.float64 and weights.shape == (len(expected),)
    np.testing.assert_allclose(weights, expected, rtol=1e-12, atol=0)


@pytest.mark.parametrize("name, record, keys", [
    ("risk_parity_strategy", "RiskParityConfig", "`volatilityPeriod` or `riskTarget`"),
    ("dual_momentum_strategy", "DualMomentumConfig", "`momentumPeriod` or `riskFreeRate`"),
])
def test_allocator_road_and_messages(name, record, keys):
    fn = getattr(vm, name)
    expect_error(lambda: fn(np.zeros((0, 5)), {"lookback": 1}), ValueError, "closes must not be empty")
    expect_error(lambda: fn(np.zeros((0, 5)), {1: 1}), ValueError, "dict keys must be strings", "config")
    expect_error(lambda: fn(MATRIX, {"lookback": 1}), ValueError, f"invalid config: unknown field `lookback`, expected {keys}")
    expect_error(lambda: fn(MATRIX, [2]), ValueError,
                 f"invalid config: invalid length 1, expected struct {record} with 2 elements")
    expect_error(lambda: fn(MATRIX, [2, 0.1, 3]), ValueError, "invalid config: invalid length 3, expected fewer elements in array")
    expect_error(lambda: fn(MATRIX, "x"), ValueError, f'invalid config: invalid type: string "x", expected struct {record}')
    expect_error(lambda: fn(MATRIX, [-1, None]), ValueError, "invalid config: invalid value: integer `-1`, expected u32")
    expect_error(lambda: fn(MATRIX, [None, True]), ValueError, "invalid config: invalid type: boolean `true`, expected f64")
    expect_error(lambda: fn([1.0, 2.0]), TypeError, None, "closes")
    params = vm.strategy_defaults(name)["params"]
    wide = np.linspace(50, 150, 2 * 300).reshape(2, 300) + np.sin(np.arange(600)).reshape(2, 300)
    for same in (None, {}, params, {k: math.nan for k in params}):
        np.testing.assert_array_equal(fn(wide, same), fn(wide))


def factor_points(values, symbol="S"):
    return [{"symbol": symbol, "date": float(i), "value": v} for i, v in enumerate(values)]


def test_multi_factor_portfolio():
    ten = [3.0, 9, 1, 7, 5, 2, 8, 4, 10, 6]
    flat = factor_points([1.0] * 10)
    weights = vm.multi_factor_strategy(factor_points(ten), flat, flat, bars([1.0] * 10))
    assert weights.dtype == np.float64
    np.testing.assert_array_equal(weights, [0, 0.5, 0, 0, 0, 0, 0, 0, 0.5, 0])
    # k beyond n holds every position once, so the weights sum to 1
    np.testing.assert_array_equal(
        vm.multi_factor_strategy(factor_points(ten[:4]), flat[:4], flat[:4], bars([1.0] * 4), {"topPercentile": 1.5}),
        [0.25] * 4)
    same = [None, {}, {"rebalanceInterval": 5}, vm.strategy_defaults("multi_factor_strategy")["params"],
            [20, None, None, None, None]]
    for config in same:
        np.testing.assert_array_equal(vm.multi_factor_strategy(factor_points(ten), flat, flat, bars([1.0] * 10), config),
                                      weights)
    np.testing.assert_array_equal(
        vm.multi_factor_strategy(factor_points(ten), flat, flat, bars([1.0] * 10), {"top_percentile": 0.5}),
        vm.multi_factor_strategy(factor_points(ten), flat, flat, bars([1.0] * 10), [20, 0.5, None, None, None]))
    short = vm.multi_factor_strategy(factor_points(ten), flat, flat, bars([1.0] * 9))
    assert short.dtype == np.float64 and short.shape == (0,)


@pytest.mark.parametrize("args, config, message", [
    ((factor_points([]), factor_points([]), factor_points([1.0]), bars([1.0])), None, "value_factors must not be empty"),
    ((factor_points([]), factor_points([1.0]), factor_points([1.0]), [{"time": 0}]), None,
     "invalid prices: missing field `open`"),
    ((factor_points([1.0]), [{"symbol": "S", "date": 0}], factor_points([1.0]), bars([1.0])), None,
     "invalid quality_factors: missing field `value`"),
    ((factor_points([1.0]),) * 3 + (bars([1.0]),), {"rebalanceInterval": 2.5},
     "invalid config: invalid type: floating point `2.5`, expected u32"),
    ((factor_points([1.0]),) * 3 + (bars([1.0]),), [20],
     "invalid config: invalid length 1, expected struct MultiFactorConfig with 5 elements"),
    ((factor_points([1.0]),) * 3 + (bars([1.0]),), {"lookback": 1},
     "invalid config: unknown field `lookback`, expected one of `rebalanceInterval`, `topPercentile`, "
     "`valueWeight`, `qualityWeight`, `momentumWeight`"),
    ((factor_points([1.0]),) * 3 + ([],), {"lookback": 1}, "prices must not be empty"),
])
def test_multi_factor_road(args, config, message):
    expect_error(lambda: vm.multi_factor_strategy(*args, config), ValueError, message)
