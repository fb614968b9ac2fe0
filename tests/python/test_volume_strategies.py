"""The twelve volume strategies through run_strategy, as tables shared across them."""
import numpy as np
import pytest

import velmoric as vm

# Each strategy's name as its messages give it.
NAMES = {
    "accumulation_distribution": "Accumulation/Distribution",
    "chaikin_money_flow": "Chaikin Money Flow",
    "ease_of_movement": "Ease of Movement",
    "force_index": "Force Index",
    "money_flow_index": "Money Flow Index",
    "negative_volume_index": "Negative Volume Index",
    "obv": "OBV",
    "obv_confirmation": "OBV Confirmation",
    "volume_price_trend": "VPT",
    "volume_weighted_average_price": "Volume Weighted Average Price",
    "vwap_breakout": "VWAP Breakout",
    "vwap_reversion": "VWAP Reversion",
}
IDS = list(NAMES)


def market(n, seed=5):
    rng = np.random.default_rng(seed)
    closes = 100.0 + np.cumsum(rng.normal(0.0, 1.0, n))
    return {"closes": closes, "highs": closes + rng.uniform(0.05, 1.5, n),
            "lows": closes - rng.uniform(0.05, 1.5, n), "volumes": rng.uniform(1e3, 5e3, n)}


def run_error(sid, inp, config=None):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(sid, inp, config)
    return str(info.value)


def period_bound(name="period", lo=5.0, hi=50.0, step=1.0):
    return {"max": hi, "min": lo, "param_name": name, "step": step}


@pytest.mark.parametrize("sid, name, description, params, bounds", [
    ("accumulation_distribution", "Accumulation/Distribution Line",
     "Generates buy signals when AD line and price are both increasing, sell signals on divergence between AD and price",
     {"period": 20}, [period_bound()]),
    ("chaikin_money_flow", "Chaikin Money Flow",
     "Generates buy signals when CMF crosses above zero, sell signals when CMF crosses below zero",
     {"period": 20}, [period_bound()]),
    ("ease_of_movement", "Ease of Movement",
     "Generates buy signals when EOM crosses above zero, sell signals when EOM crosses below zero",
     {"period": 14}, [period_bound()]),
    ("force_index", "Force Index",
     "Generates buy signals when Force Index crosses above oversold threshold, sell signals when Force Index crosses below overbought threshold",
     {"overbought": 0.1, "oversold": -0.1, "period": 13},
     [period_bound(), period_bound("oversold", -0.5, -0.01, 0.01), period_bound("overbought", 0.01, 0.5, 0.01)]),
    ("money_flow_index", "Money Flow Index",
     "Generates buy signals when MFI crosses below oversold level, sell signals when MFI crosses above overbought level",
     {"overbought": 80.0, "oversold": 20.0, "period": 14},
     [period_bound(), period_bound("oversold", 10.0, 40.0), period_bound("overbought", 60.0, 90.0)]),
    ("negative_volume_index", "Negative Volume Index",
     "Generates buy signals when NVI crosses above start level, sell signals when NVI crosses below start level",
     {"period": 14, "start": 1000.0}, [period_bound(), period_bound("start", 100.0, 10000.0, 100.0)]),
    ("obv", "OBV Divergence",
     "Generates buy signals on bullish divergence (price lower low, OBV higher low) and sell signals on bearish divergence (price higher high, OBV lower high)",
     {"lookbackPeriod": 20}, [period_bound("lookbackPeriod", 10.0)]),
    ("obv_confirmation", "OBV Confirmation",
     "Generates buy signals when OBV crosses above its SMA, sell signals when OBV crosses below its SMA",
     {"obvPeriod": 10, "pricePeriod": 10}, [period_bound("obvPeriod"), period_bound("pricePeriod")]),
    ("volume_price_trend", "Volume Price Trend",
     "Generates buy signals when VPT crosses above positive threshold with volume confirmation, sell signals when VPT crosses below negative threshold with volume confirmation",
     {"minCriteriaMet": 1, "vptThreshold": 0.1}, [period_bound("vptThreshold", 0.01, 0.5, 0.01)]),
    ("volume_weighted_average_price", "Volume Weighted Average Price Trend",
     "Generates buy signals when price crosses above VWAP and sell signals when price crosses below VWAP",
     {"period": 14}, [period_bound()]),
    ("vwap_breakout", "VWAP Breakout",
     "Generates buy signals when price crosses above VWAP + breakout threshold, sell signals when price crosses below VWAP",
     {"breakoutThreshold": 0.01, "period": 14}, [period_bound(), period_bound("breakoutThreshold", 0.005, 0.1, 0.005)]),
    ("vwap_reversion", "VWAP Reversion",
     "Generates buy signals when price crosses below VWAP - deviation threshold, sell signals when price crosses above VWAP + deviation threshold",
     {"deviationThreshold": 0.02, "period": 14}, [period_bound(), period_bound("deviationThreshold", 0.01, 0.1, 0.005)]),
])
def test_registrations_and_defaults(sid, name, description, params, bounds):
    assert vm.get_strategy_by_id(sid) == {"category": "volume", "default_timeframes": ["15m", "1h", "4h"],
                                          "description": description, "id": sid, "name": name}
    defaults = vm.get_strategy_defaults()[sid]
    assert list(defaults) == ["optimization_bounds", "params"]
    assert defaults["optimization_bounds"] == bounds and defaults["params"] == params
    assert list(defaults["params"]) == sorted(params)
    assert all(type(v) is int for k, v in params.items() if k in ("period", "lookbackPeriod", "obvPeriod",
                                                                  "pricePeriod", "minCriteriaMet"))


def test_the_volume_category_holds_the_twelve():
    assert sorted(s["id"] for s in vm.get_strategies_by_category("volume")) == sorted(IDS)


@pytest.mark.parametrize("sid", IDS)
def test_volumes_are_required(sid):
    # Highs and lows may be left out; volumes never stand in from the closes.
    closes = market(120)["closes"]
    message = f"Volumes required: {NAMES[sid]} strategy requires volume data"
    assert run_error(sid, {"closes": closes}) == message
    assert run_error(sid, {"closes": closes, "volumes": None}) == message
    out = vm.run_strategy(sid, {"closes": closes, "volumes": np.full(120, 1000.0)})
    assert out.dtype == np.int8 and out.shape == (120,)


@pytest.mark.parametrize("sid, config, message", [
    # The configuration reader comes first ...
    ("accumulation_distribution", {"lookback": 5, "period": 10}, "Config error: Invalid config for AccumulationDistributionConfig: unknown field `lookback`, expected `period`"),
    ("accumulation_distribution", {"period": 10, "zeta": 1}, "Config error: Invalid config for AccumulationDistributionConfig: unknown field `zeta`, expected `period`"),
    ("accumulation_distribution", [], "Config error: Invalid config for AccumulationDistributionConfig: invalid length 0, expected struct AccumulationDistributionConfig with 1 element"),
    ("accumulation_distribution", [10, 20], "Config error: Invalid config for AccumulationDistributionConfig: invalid length 2, expected fewer elements in array"),
    ("accumulation_distribution", 5, "Config error: Invalid config for AccumulationDistributionConfig: invalid type: integer `5`, expected struct AccumulationDistributionConfig"),
    ("accumulation_distribution", {"period": 20.0}, "Config error: Invalid config for AccumulationDistributionConfig: invalid type: floating point `20.0`, expected u32"),
    ("accumulation_distribution", {"period": -1}, "Config error: Invalid config for AccumulationDistributionConfig: invalid value: integer `-1`, expected u32"),
    ("accumulation_distribution", {"period": 4294967296}, "Config error: Invalid config for AccumulationDistributionConfig: invalid value: integer `4294967296`, expected u32"),
    ("accumulation_distribution", {"period": "20"}, 'Config error: Invalid config for AccumulationDistributionConfig: invalid type: string "20", expected u32'),
    ("chaikin_money_flow", [], "Config error: Invalid config for ChaikinMoneyFlowConfig: invalid length 0, expected struct ChaikinMoneyFlowConfig with 1 element"),
    ("chaikin_money_flow", {"period": 10.5}, "Config error: Invalid config for ChaikinMoneyFlowConfig: invalid type: floating point `10.5`, expected u32"),
    ("ease_of_movement", {"period": 14.0}, "Config error: Invalid config for EaseOfMovementConfig: invalid type: floating point `14.0`, expected u32"),
    ("force_index", [20, -0.2], "Config error: Invalid config for ForceIndexConfig: invalid length 2, expected struct ForceIndexConfig with 3 elements"),
    ("force_index", {"period": 14.0}, "Config error: Invalid config for ForceIndexConfig: invalid type: floating point `14.0`, expected u32"),
    ("money_flow_index", {"level": 1}, "Config error: Invalid config for MoneyFlowIndexConfig: unknown field `level`, expected one of `period`, `oversold`, `overbought`"),
    ("negative_volume_index", [14, 500.0, 1], "Config error: Invalid config for NegativeVolumeIndexConfig: invalid length 3, expected fewer elements in array"),
    ("negative_volume_index", {"start": "x"}, 'Config error: Invalid config for NegativeVolumeIndexConfig: invalid type: string "x", expected f64'),
    ("obv", {"lookbackPeriod": 20.0}, "Config error: Invalid config for OBVConfig: invalid type: floating point `20.0`, expected u32"),
    ("obv", [15, 20], "Config error: Invalid config for OBVConfig: invalid length 2, expected fewer elements in array"),
    ("obv", {"period": 20}, "Config error: Invalid config for OBVConfig: unknown field `period`, expected `lookbackPeriod`"),
    ("obv_confirmation", [8], "Config error: Invalid config for ObvConfirmationConfig: invalid length 1, expected struct ObvConfirmationConfig with 2 elements"),
    ("obv_confirmation", {"obvPeriod": 10.0}, "Config error: Invalid config for ObvConfirmationConfig: invalid type: floating point `10.0`, expected u32"),
    ("volume_price_trend", {"minCriteriaMet": 1.0}, "Config error: Invalid config for VolumePriceTrendConfig: invalid type: floating point `1.0`, expected u32"),
    ("volume_price_trend", {"vptThreshold": True}, "Config error: Invalid config for VolumePriceTrendConfig: invalid type: boolean `true`, expected f64"),
    ("volume_price_trend", {"threshold": 0.1}, "Config error: Invalid config for VolumePriceTrendConfig: unknown field `threshold`, expected `minCriteriaMet` or `vptThreshold`"),
    ("volume_weighted_average_price", {"length": 5}, "Config error: Invalid config for VolumeWeightedAveragePriceConfig: unknown field `length`, expected `period`"),
    ("volume_weighted_average_price", {"period": 14.0}, "Config error: Invalid config for VolumeWeightedAveragePriceConfig: invalid type: floating point `14.0`, expected u32"),
    ("vwap_breakout", {"length": 5}, "Config error: Invalid config for VwapBreakoutConfig: unknown field `length`, expected `period` or `breakoutThreshold`"),
    ("vwap_breakout", [14], "Config error: Invalid config for VwapBreakoutConfig: invalid length 1, expected struct VwapBreakoutConfig with 2 elements"),
    ("vwap_reversion", {"length": 5}, "Config error: Invalid config for VwapReversionConfig: unknown field `length`, expected `period` or `deviationThreshold`"),
    ("vwap_reversion", {"deviationThreshold": [0.1]}, "Config error: Invalid config for VwapReversionConfig: invalid type: sequence, expected f64"),
    # ... then the parameter ranges, in each strategy's order.
    ("accumulation_distribution", {"period": 4}, "Validation error: Period must be between 5 and 50"),
    ("accumulation_distribution", {"period": 51}, "Validation error: Period must be between 5 and 50"),
    ("chaikin_money_flow", {"period": 0}, "Validation error: Period must be between 5 and 50"),
    ("ease_of_movement", {"period": 51}, "Validation error: Period must be between 5 and 50"),
    ("force_index", {"period": 4, "oversold": 1.5}, "Validation error: Period must be between 5 and 50"),
    ("force_index", {"oversold": 1.5, "overbought": -1.5}, "Validation error: Oversold threshold must be between -1 and 1"),
    ("force_index", {"overbought": -1.5}, "Validation error: Overbought threshold must be between -1 and 1"),
    ("money_flow_index", {"period": 51, "oversold": -1}, "Validation error: Period must be between 5 and 50"),
    ("money_flow_index", {"oversold": -1}, "Validation error: MFI thresholds must be between 0 and 100"),
    ("money_flow_index", {"overbought": 100.5}, "Validation error: MFI thresholds must be between 0 and 100"),
    ("negative_volume_index", {"period": 4}, "Validation error: Period must be between 5 and 50"),
    ("obv", {"lookbackPeriod": 9}, "Validation error: Lookback period must be between 10 and 50"),
    ("obv", {"lookbackPeriod": 51}, "Validation error: Lookback period must be between 10 and 50"),
    ("obv_confirmation", {"obvPeriod": 4, "pricePeriod": 51}, "Validation error: OBV period must be between 5 and 50"),
    ("obv_confirmation", {"pricePeriod": 51}, "Validation error: Price period must be between 5 and 50"),
    ("volume_price_trend", {"minCriteriaMet": 0, "vptThreshold": 1.5}, "Validation error: minCriteriaMet must be between 1 and 2"),
    ("volume_price_trend", {"minCriteriaMet": 3}, "Validation error: minCriteriaMet must be between 1 and 2"),
    ("volume_price_trend", {"vptThreshold": -0.01}, "Validation error: VPT threshold must be between 0 and 1"),
    ("volume_price_trend", {"vptThreshold": 1.5}, "Validation error: VPT threshold must be between 0 and 1"),
    ("volume_weighted_average_price", {"period": 1}, "Validation error: VWAP period must be between 2 and 100"),
    ("volume_weighted_average_price", {"period": 101}, "Validation error: VWAP period must be between 2 and 100"),
    ("vwap_breakout", {"period": 4, "breakoutThreshold": 0}, "Validation error: Period must be between 5 and 50"),
    ("vwap_breakout", {"breakoutThreshold": 0}, "Validation error: Breakout threshold must be between 0.001 and 0.1"),
    ("vwap_breakout", {"breakoutThreshold": 0.0005}, "Validation error: Breakout threshold must be between 0.001 and 0.1"),
    ("vwap_breakout", {"breakoutThreshold": 0.11}, "Validation error: Breakout threshold must be between 0.001 and 0.1"),
    ("vwap_reversion", {"period": 51}, "Validation error: Period must be between 5 and 50"),
    ("vwap_reversion", {"deviationThreshold": 0.0005}, "Validation error: Deviation threshold must be between 0.001 and 0.1"),
    ("vwap_reversion", {"deviationThreshold": 0.11}, "Validation error: Deviation threshold must be between 0.001 and 0.1"),
])
def test_config_and_parameter_messages_in_order(sid, config, message):
    # Enough bars for every strategy: only the configuration can fail.
    assert run_error(sid, market(120), config) == message


@pytest.mark.parametrize("sid, config", [
    ("accumulation_distribution", {"period": 5}), ("accumulation_distribution", [50]),
    ("chaikin_money_flow", {"period": 50}), ("ease_of_movement", {"period": 5}),
    ("force_index", {"period": 50, "oversold": -1, "overbought": 1}), ("force_index", [20, 0.5, 0.2]),
    ("money_flow_index", {"oversold": 0, "overbought": 100}), ("money_flow_index", {"oversold": 70, "overbought": 30}),
    ("negative_volume_index", {"period": 50, "start": 0}), ("obv", {"lookbackPeriod": 50}), ("obv", [10]),
    ("obv_confirmation", [50, 5]), ("volume_price_trend", {"minCriteriaMet": 2, "vptThreshold": 0}),
    ("volume_price_trend", [1, 1]), ("volume_weighted_average_price", {"period": 100}),
    ("vwap_breakout", {"period": 50, "breakoutThreshold": 0.001}), ("vwap_breakout", {"breakoutThreshold": 0.1}),
    ("vwap_reversion", {"period": 5, "deviationThreshold": 0.1}), ("vwap_reversion", [50, 0.001]),
])
def test_boundary_configurations_run(sid, config):
    assert vm.run_strategy(sid, market(120), config).shape == (120,)


@pytest.mark.parametrize("sid, variants", [
    ("accumulation_distribution", [{}, {"period": None}, [None], [20]]),
    ("chaikin_money_flow", [{}, [20]]),
    ("ease_of_movement", [{}, [None]]),
    ("force_index", [{}, [13, -0.1, 0.1], [None, None, None]]),
    ("money_flow_index", [{}, [14, 20, 80]]),
    ("negative_volume_index", [{}, [14, 1000], {"period": 5}, {"period": 50}]),
    ("obv", [{}, {"lookbackPeriod": None}, [20]]),
    ("obv_confirmation", [{}, [10, 10]]),
    ("volume_price_trend", [{}, [1, 0.1], {"vpt_threshold": 0.1}]),
    ("volume_weighted_average_price", [{}, {"period": None}, [14]]),
    ("vwap_breakout", [{}, [14, 0.01], {"breakout_threshold": 0.01}]),
    ("vwap_reversion", [{}, [14, 0.02], {"deviation_threshold": None}]),
])
def test_equivalent_configurations_give_the_default_signals(sid, variants):
    inp = market(300)
    base = vm.run_strategy(sid, inp)
    assert np.count_nonzero(base) > 0
    for config in variants:
        assert np.array_equal(vm.run_strategy(sid, inp, config), base), config


@pytest.mark.parametrize("sid, config, fewest, first", [
    ("accumulation_distribution", None, 21, 20), ("accumulation_distribution", {"period": 5}, 6, 5),
    ("chaikin_money_flow", None, 21, 20), ("ease_of_movement", None, 15, 14),
    ("force_index", None, 14, 13), ("money_flow_index", None, 15, 14),
    ("negative_volume_index", None, 1, 1), ("obv", None, 41, 40), ("obv", {"lookbackPeriod": 10}, 21, 20),
    ("obv_confirmation", None, 11, 10), ("obv_confirmation", {"obvPeriod": 5, "pricePeriod": 30}, 31, 30),
    ("obv_confirmation", {"obvPeriod": 30, "pricePeriod": 5}, 31, 30),
    ("volume_price_trend", None, 50, 50), ("volume_weighted_average_price", None, 14, 14),
    ("volume_weighted_average_price", {"period": 2}, 2, 2),
    ("vwap_breakout", None, 15, 14), ("vwap_reversion", None, 15, 14),
])
def test_minimum_length_and_warm_up(sid, config, fewest, first):
    short = market(fewest - 1)
    assert run_error(sid, short, config) == f"Insufficient data: Insufficient data for {NAMES[sid]} strategy" + (
        " (need at least 50 bars)" if sid == "volume_price_trend" else "")
    assert vm.run_strategy(sid, market(fewest), config).shape == (fewest,)
    # Over many markets nothing signals before the first bar that can.
    hits = 0
    for seed in range(200):
        out = vm.run_strategy(sid, market(first + 5, seed), config)
        assert not out[:first].any(), seed
        hits += out[first] != 0
    assert hits > 0


@pytest.mark.parametrize("sid, inp, config", [
    ("accumulation_distribution", {"highs": 99}, {"period": 60}),
    ("accumulation_distribution", {"volumes": 99}, None),
    ("chaikin_money_flow", {"volumes": 99}, {"period": 51}),
    ("money_flow_index", {"highs": 99}, {"oversold": -1}),
    ("vwap_breakout", {"volumes": 99}, {"period": 100}),
    ("vwap_reversion", {"highs": 99}, {"period": 100}),
    ("vwap_reversion", {"lows": 101}, None),
    # The VWAP trend rule reads the series by the same index too.
    ("volume_weighted_average_price", {"volumes": 99}, None),
    ("volume_weighted_average_price", {"highs": 101}, None),
])
def test_all_input_arrays_must_agree(sid, inp, config):
    full = market(100)
    given = dict(full, **{k: full[k][:n] if n < 100 else np.append(full[k], 1.0) for k, n in inp.items()})
    assert run_error(sid, given, config) == "Validation error: All input arrays must have equal length"


@pytest.mark.parametrize("sid, config", [
    ("force_index", {"period": 60}), ("negative_volume_index", {"period": 4}), ("obv", {"lookbackPeriod": 5}),
    ("obv_confirmation", {"obvPeriod": 4}), ("volume_price_trend", {"minCriteriaMet": 0}),
])
def test_closes_and_volumes_must_agree(sid, config):
    full = market(100)
    assert run_error(sid, dict(full, volumes=full["volumes"][:99]), config) == (
        "Validation error: Closes and volumes must have equal length")
    # Highs and lows play no part in these rules.
    assert vm.run_strategy(sid, dict(full, highs=[1.0], lows=[1.0])).shape == (100,)


def test_ease_of_movement_runs_on_its_highs_not_the_closes():
    m = market(40)
    inp = {"closes": m["closes"][:3], "highs": m["highs"], "lows": m["lows"], "volumes": m["volumes"]}
    assert vm.run_strategy("ease_of_movement", inp).shape == (40,)
    # A missing series is replaced by the closes, which then must match.
    assert run_error("ease_of_movement", dict(m, closes=np.append(m["closes"], 1.0), highs=None)) == (
        "Validation error: All input arrays must have equal length")


def _mids(mids):
    mids = np.asarray(mids, dtype=float)
    return {"highs": mids + 0.5, "lows": mids - 0.5}


FLAT_THEN = np.full(50, 100.0)


@pytest.mark.parametrize("sid, config, inp, expected", [
    # Closes at their highs push the AD line up every bar: both rise, until
    # the last close falls below the one five bars before.
    ("accumulation_distribution", {"period": 5},
     {"closes": [10, 11, 12, 13, 14, 15, 16, 9], "highs": [10, 11, 12, 13, 14, 15, 16, 9],
      "lows": [9, 10, 11, 12, 13, 14, 15, 8], "volumes": [1] * 8}, [0] * 5 + [1, 1, -1]),
    # No highs or lows: the AD line stays flat, so a rising close is a divergence.
    ("accumulation_distribution", {"period": 5}, {"closes": [1, 2, 3, 4, 5, 6, 7, 7], "volumes": [1] * 8},
     [0] * 5 + [-1, -1, -1]),
    # Closes at the low, then at the high, then at the low again.
    ("chaikin_money_flow", {"period": 5},
     {"closes": [10] * 11, "highs": [11] * 5 + [10] * 3 + [11] * 3, "lows": [10] * 5 + [9] * 3 + [10] * 3,
      "volumes": [1] * 11}, [0] * 7 + [1, 0, 0, -1]),
    # A flat midpoint, one step up, two down; the closes play no part. The
    # first bar has no move, or its whole midpoint would hold the average up.
    ("ease_of_movement", {"period": 5},
     {"closes": [1, 2, 3], **_mids([10, 10, 10, 10, 10, 11, 9]), "volumes": [1e8] * 7}, [0] * 5 + [1, -1]),
    # FI(5): -0.2 at bar 4, then -0.133, -0.089, 0.274, 0.183, 0.122, 0.081.
    ("force_index", {"period": 5}, {"closes": [10, 10, 10, 10, 9, 9, 9, 10, 10, 10, 10], "volumes": [1] * 11},
     [0] * 6 + [1, 0, 0, 0, -1]),
    # MFI over the configured 5 bars: 25 at bar 8, 0 at bar 9, 65.6 then 85.7.
    ("money_flow_index", {"period": 5},
     {"closes": [10, 10, 10, 10, 10, 9, 8, 7, 6, 5, 6, 7, 8, 9], "volumes": [1] * 14}, [0] * 9 + [1, 0, 0, 0, -1]),
    # NVI 1000, 1010, 1010 (volume rose), 990.
    ("negative_volume_index", None, {"closes": [100, 101, 103, 99], "volumes": [10, 10, 11, 11]}, [0, 1, 0, -1]),
    ("negative_volume_index", None, {"closes": [100, 99], "volumes": [10, 10]}, [0, -1]),
    ("negative_volume_index", None, {"closes": [100], "volumes": [10]}, [0]),
    # Heavy selling into the low of the previous window, a light fall to a
    # lower low in the recent one: OBV's low is higher.
    ("obv", {"lookbackPeriod": 10},
     {"closes": [100] + list(range(99, 89, -1)) + list(range(91, 100)) + [89], "volumes": [1] + [10] * 10 + [1] * 10},
     [0] * 20 + [1]),
    ("obv", {"lookbackPeriod": 10},
     {"closes": [100] + list(range(101, 111)) + list(range(109, 100, -1)) + [111], "volumes": [1] + [10] * 10 + [1] * 10},
     [0] * 20 + [-1]),
    ("obv_confirmation", {"obvPeriod": 5, "pricePeriod": 5},
     {"closes": [10, 10, 10, 10, 10, 10, 11, 10], "volumes": [1] * 8}, [0] * 6 + [1, -1]),
    ("obv_confirmation", {"obvPeriod": 5, "pricePeriod": 7},
     {"closes": [10, 10, 10, 10, 10, 10, 11, 10], "volumes": [1] * 8}, [0] * 7 + [-1]),
    # VPT 0 for 50 bars, then 0.2 and about -5.2.
    ("volume_price_trend", None, {"closes": [*FLAT_THEN, 101, 90], "volumes": [10] * 50 + [20, 50]}, [0] * 50 + [1, -1]),
    ("volume_price_trend", {"minCriteriaMet": 2}, {"closes": [*FLAT_THEN, 101, 90], "volumes": [10] * 50 + [20, 50]},
     [0] * 50 + [1, -1]),
    # A volume equal to the mean of the 49 bars before confirms nothing.
    ("volume_price_trend", {"minCriteriaMet": 2}, {"closes": [*FLAT_THEN, 102, 90], "volumes": [10] * 51 + [50]},
     [0] * 51 + [-1]),
    ("volume_price_trend", None, {"closes": [*FLAT_THEN, 102, 90], "volumes": [10] * 51 + [50]}, [0] * 50 + [1, -1]),
    # VWAP 10, 10, 10.67, 10.
    ("volume_weighted_average_price", {"period": 2}, {"closes": [10, 10, 12, 8], "volumes": [1] * 4}, [0, 0, 1, -1]),
    # Heavy early volume pins the VWAP at 100: a band at 101 for the
    # breakout, at 98 for the reversion.
    ("vwap_breakout", {"period": 5}, {"closes": [100] * 5 + [100.5, 101.5, 100.5, 99.9], "volumes": [1e9] * 5 + [1e-9] * 4},
     [0] * 6 + [1, 0, -1]),
    ("vwap_breakout", {"period": 5}, {"closes": [100] * 5 + [101.0, 101.2], "volumes": [1e9] * 5 + [1e-9] * 2},
     [0] * 6 + [1]),
    ("vwap_reversion", {"period": 5},
     {"closes": [100] * 5 + [98.5, 97.5, 99.5, 100.5, 102.5], "volumes": [1e9] * 5 + [1e-9] * 5}, [0] * 6 + [1, 0, -1, 0]),
    ("vwap_reversion", {"period": 5}, {"closes": [100] * 5 + [98.0, 97.9, 98.1], "volumes": [1e9] * 5 + [1e-9] * 3},
     [0] * 6 + [1, 0]),
])
def test_buys_and_sells_on_hand_built_series(sid, config, inp, expected):
    assert vm.run_strategy(sid, inp, config).tolist() == expected


@pytest.mark.parametrize("sid", ["volume_weighted_average_price", "vwap_breakout", "vwap_reversion"])
def test_the_vwap_restarts_every_1440_bars(sid):
    # A jump on the first bar of a new block is that block's whole VWAP.
    closes = np.full(1441, 100.0)
    closes[1440] = 120.0
    assert not vm.run_strategy(sid, {"closes": closes, "volumes": np.ones(1441)}).any()
    closes[1440] = 80.0
    assert not vm.run_strategy(sid, {"closes": closes, "volumes": np.ones(1441)}).any()


def test_obv_confirmation_fails_on_an_overflowing_obv():
    closes = np.arange(100.0, 111.0)
    volumes = np.ones(11)
    volumes[1:3] = 1e308
    assert run_error("obv_confirmation", {"closes": closes, "volumes": volumes}) == (
        "Input contains a non-finite value (NaN or Infinity)")
    closes[2] = closes[1]  # the second huge volume no longer enters OBV
    assert vm.run_strategy("obv_confirmation", {"closes": closes, "volumes": volumes}).shape == (11,)


@pytest.mark.parametrize("sid, config", [
    ("money_flow_index", {"period": 5}), ("force_index", {"period": 5}), ("chaikin_money_flow", {"period": 5}),
    ("ease_of_movement", {"period": 5}),
])
def test_the_period_reaches_the_indicator(sid, config):
    inp = market(200)
    assert not np.array_equal(vm.run_strategy(sid, inp, config)[60:], vm.run_strategy(sid, inp, {"period": 50})[60:])


@pytest.mark.parametrize("sid, inp", [
    ("chaikin_money_flow", {"volumes": np.ones(80)}),      # no highs or lows: every multiplier is 0
    ("ease_of_movement", {"volumes": np.ones(80)}),
    ("negative_volume_index", {"volumes": np.arange(1.0, 81.0)}),  # volumes rising on every bar
    ("obv", {"volumes": np.ones(80), "closes": np.full(80, 5.0)}),
    ("money_flow_index", {"volumes": np.ones(80), "closes": np.arange(1.0, 81.0)}),  # MFI 100 throughout
])
def test_quiet_inputs_give_no_signal(sid, inp):
    inp = {"closes": market(80)["closes"], **inp}
    assert not vm.run_strategy(sid, inp).any()
