"""The composite strategies through run_strategy, as tables shared across the seventeen."""
import numpy as np
import pytest

import velmoric as vm


def b(name, lo, hi, step):
    return {"max": hi, "min": lo, "param_name": name, "step": step}


RSI_BOUNDS = [b("period", 5.0, 30.0, 1.0), b("oversold", 10.0, 40.0, 5.0), b("overbought", 60.0, 90.0, 5.0)]
MACD_BOUNDS = [b("macdFastPeriod", 5.0, 20.0, 1.0), b("macdSlowPeriod", 20.0, 50.0, 1.0),
               b("macdSignalPeriod", 5.0, 20.0, 1.0)]
RSI_MACD_BOUNDS = [b("rsiPeriod", 5.0, 30.0, 1.0), b("rsiOversold", 10.0, 40.0, 5.0),
                   b("rsiOverbought", 60.0, 90.0, 5.0)]
RSI_MACD_PARAMS = {"macdFastPeriod": 12, "macdSignalPeriod": 9, "macdSlowPeriod": 26, "rsiOverbought": 70.0,
                   "rsiOversold": 30.0, "rsiPeriod": 14}

# id: name, description, params, optimization bounds
REGISTRATIONS = {
    "adx_rsi_trend_momentum": (
        "ADX + RSI Trend Momentum", "Combine ADX trend + RSI momentum",
        {"adxPeriod": 14, "overbought": 70.0, "oversold": 30.0, "rsiPeriod": 14, "trendThreshold": 25.0},
        [b("adxPeriod", 5.0, 30.0, 1.0), b("trendThreshold", 20.0, 40.0, 1.0), b("rsiPeriod", 5.0, 30.0, 1.0),
         b("oversold", 10.0, 40.0, 5.0), b("overbought", 60.0, 90.0, 5.0)]),
    "bb_rsi_breakout": (
        "Bollinger Bands + RSI Breakout", "Bollinger Bands + RSI breakout confirmation",
        {"bbPeriod": 20, "bbStdDev": 2.0, "rsiOverbought": 70.0, "rsiOversold": 30.0, "rsiPeriod": 14},
        [b("bbPeriod", 5.0, 50.0, 1.0), b("bbStdDev", 1.0, 3.0, 0.1), b("rsiPeriod", 5.0, 30.0, 1.0),
         b("rsiOversold", 10.0, 40.0, 5.0), b("rsiOverbought", 60.0, 90.0, 5.0)]),
    "ma_rsi_trend_following": (
        "MA + RSI Trend Following", "Combine MA trend + RSI momentum",
        {"maPeriod": 20, "overbought": 70.0, "oversold": 30.0, "rsiPeriod": 14},
        [b("maPeriod", 5.0, 50.0, 1.0), b("rsiPeriod", 5.0, 30.0, 1.0), b("oversold", 10.0, 40.0, 5.0),
         b("overbought", 60.0, 90.0, 5.0)]),
    "macd_rsi_momentum": (
        "MACD + RSI Momentum", "MACD + RSI momentum confirmation", RSI_MACD_PARAMS, MACD_BOUNDS + RSI_MACD_BOUNDS),
    "rsi_macd_confirmation": (
        "RSI + MACD Confirmation", "RSI + MACD confirmation", RSI_MACD_PARAMS, RSI_MACD_BOUNDS + MACD_BOUNDS),
    "macd_stochastic_confirmation": (
        "MACD + Stochastic Confirmation", "MACD + Stochastic confirmation",
        {"dPeriod": 3, "fastPeriod": 12, "kPeriod": 14, "overbought": 80.0, "oversold": 20.0, "signalPeriod": 9,
         "slowPeriod": 26},
        [b("fastPeriod", 5.0, 20.0, 1.0), b("slowPeriod", 20.0, 50.0, 1.0), b("signalPeriod", 5.0, 20.0, 1.0),
         b("kPeriod", 5.0, 20.0, 1.0), b("dPeriod", 2.0, 10.0, 1.0), b("oversold", 10.0, 30.0, 1.0),
         b("overbought", 70.0, 90.0, 1.0)]),
    "vwap_macd_momentum": (
        "VWAP + MACD Momentum", "VWAP + MACD momentum",
        {"macdFastPeriod": 12, "macdSignalPeriod": 9, "macdSlowPeriod": 26}, MACD_BOUNDS),
    "double_top_stochastic_reversal": (
        "Double Top/Bottom + Stochastic Reversal", "Double Top/Bottom pattern + Stochastic confirmation",
        {"dPeriod": 3, "kPeriod": 14, "minDistance": 10, "overbought": 80.0, "oversold": 20.0, "tolerance": 0.03},
        [b("minDistance", 5.0, 20.0, 1.0), b("tolerance", 0.01, 0.1, 0.01), b("kPeriod", 5.0, 30.0, 1.0),
         b("dPeriod", 2.0, 10.0, 1.0), b("oversold", 10.0, 30.0, 5.0), b("overbought", 70.0, 90.0, 5.0)]),
    "flag_pennant_macd_continuation": (
        "Flag/Pennant + MACD Continuation", "Flag/Pennant + MACD continuation",
        {"additionalBuffer": 5, "breakoutThreshold": 0.02, "consolidationBars": 10, "macdFastPeriod": 12,
         "macdSignalPeriod": 9, "macdSlowPeriod": 26, "poleLength": 10},
        [b("poleLength", 5.0, 20.0, 1.0)] + MACD_BOUNDS),
    "triangle_rsi_breakout": (
        "Triangle + RSI Breakout", "Triangle pattern + RSI breakout",
        {"minPoints": 4, "overbought": 70.0, "oversold": 30.0, "rsiPeriod": 14, "slopeTolerance": 0.01},
        [b("minPoints", 3.0, 8.0, 1.0), b("slopeTolerance", 0.005, 0.05, 0.005), b("rsiPeriod", 7.0, 21.0, 1.0),
         b("oversold", 20.0, 40.0, 1.0), b("overbought", 60.0, 80.0, 1.0)]),
    "obv_rsi_volume_confirmation": (
        "OBV + RSI Volume Confirmation", "Combine OBV + RSI confirmation",
        {"overbought": 70.0, "oversold": 30.0, "period": 14}, RSI_BOUNDS),
    "mfi_obv_volume_flow": (
        "MFI + OBV Volume Flow", "Combines MFI (Money Flow Index) + OBV volume confirmation",
        {"mfiPeriod": 14, "overbought": 80.0, "oversold": 20.0},
        [b("mfiPeriod", 5.0, 30.0, 1.0), b("oversold", 10.0, 30.0, 5.0), b("overbought", 70.0, 90.0, 5.0)]),
    "roc_obv_rsi_momentum": (
        "ROC OBV + RSI Momentum", "Complex: ROC of OBV + RSI",
        {"obvRocPeriod": 3, "rsiOverbought": 70.0, "rsiOversold": 30.0, "rsiPeriod": 14},
        [b("obvRocPeriod", 1.0, 10.0, 1.0), b("rsiPeriod", 5.0, 30.0, 1.0), b("rsiOverbought", 60.0, 90.0, 5.0),
         b("rsiOversold", 10.0, 40.0, 5.0)]),
    "volume_profile_rsi": (
        "Volume Profile + RSI", "Volume Profile + RSI",
        {"rsiOverbought": 70.0, "rsiOversold": 30.0, "rsiPeriod": 14, "volumeProfileBins": 50},
        [b("rsiPeriod", 5.0, 30.0, 1.0), b("rsiOversold", 10.0, 40.0, 5.0), b("rsiOverbought", 60.0, 90.0, 5.0),
         b("volumeProfileBins", 20.0, 100.0, 5.0)]),
    "vwap_ema_rsi_trend": (
        "VWAP + EMA + RSI Trend", "VWAP + EMA crossover + RSI (triple confluence)",
        {"emaFastPeriod": 5, "emaSlowPeriod": 20, "rsiOverbought": 70.0, "rsiOversold": 30.0, "rsiPeriod": 14},
        [b("emaFastPeriod", 3.0, 20.0, 1.0), b("emaSlowPeriod", 10.0, 50.0, 1.0), b("rsiPeriod", 7.0, 21.0, 1.0),
         b("rsiOversold", 20.0, 40.0, 1.0), b("rsiOverbought", 60.0, 80.0, 1.0)]),
    "vwap_rsi_breakout": (
        "VWAP + RSI Breakout", "Combine VWAP + RSI breakout",
        {"overbought": 70.0, "oversold": 30.0, "rsiPeriod": 14, "vwapPeriod": 14},
        [b("vwapPeriod", 5.0, 50.0, 1.0), b("rsiPeriod", 7.0, 21.0, 1.0), b("oversold", 20.0, 40.0, 1.0),
         b("overbought", 60.0, 80.0, 1.0)]),
    "vwap_stochastic_confirmation": (
        "VWAP + Stochastic Confirmation", "VWAP + Stochastic confirmation",
        {"dPeriod": 3, "kPeriod": 14, "overbought": 80.0, "oversold": 20.0, "vwapPeriod": 14},
        [b("vwapPeriod", 5.0, 50.0, 1.0), b("kPeriod", 5.0, 20.0, 1.0), b("dPeriod", 2.0, 10.0, 1.0),
         b("oversold", 10.0, 30.0, 1.0), b("overbought", 70.0, 90.0, 1.0)]),
}
IDS = list(REGISTRATIONS)
VOLUME_IDS = ["vwap_macd_momentum", "obv_rsi_volume_confirmation", "mfi_obv_volume_flow", "roc_obv_rsi_momentum",
              "volume_profile_rsi", "vwap_ema_rsi_trend", "vwap_rsi_breakout", "vwap_stochastic_confirmation"]


def market(n, seed=1):
    rng = np.random.default_rng(seed)
    closes = 100.0 + np.cumsum(rng.normal(0.0, 1.0, n))
    return {"closes": closes, "highs": closes + rng.uniform(0.05, 1.5, n), "lows": closes - rng.uniform(0.05, 1.5, n),
            "volumes": rng.uniform(1e3, 5e3, n)}


def error_of(sid, inp, config=None):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(sid, inp, config)
    return str(info.value)


def test_category_holds_the_seventeen():
    assert sorted(s["id"] for s in vm.get_strategies_by_category("composite")) == sorted(IDS)


@pytest.mark.parametrize("sid", IDS)
def test_registration_and_defaults(sid):
    name, description, params, bounds = REGISTRATIONS[sid]
    assert vm.get_strategy_by_id(sid) == {"category": "composite", "default_timeframes": ["15m", "1h", "4h"],
                                          "description": description, "id": sid, "name": name}
    defaults = vm.get_strategy_defaults()[sid]
    assert list(defaults) == ["optimization_bounds", "params"]
    assert defaults["params"] == params and list(defaults["params"]) == sorted(params)
    assert [type(v) for v in defaults["params"].values()] == [type(v) for v in params.values()]
    assert defaults["optimization_bounds"] == bounds


# Each record's keys in declaration order, its name, and what one of its
# fields refuses.
RECORDS = {
    "adx_rsi_trend_momentum": ("AdxRsiConfig", "adxPeriod, trendThreshold, rsiPeriod, oversold, overbought"),
    "bb_rsi_breakout": ("BbRsiConfig", "bbPeriod, bbStdDev, rsiPeriod, rsiOversold, rsiOverbought"),
    "ma_rsi_trend_following": ("MaRsiConfig", "maPeriod, rsiPeriod, oversold, overbought"),
    "macd_rsi_momentum": ("RsiMacdConfig", "rsiPeriod, rsiOversold, rsiOverbought, macdFastPeriod, macdSlowPeriod, "
                                           "macdSignalPeriod"),
    "rsi_macd_confirmation": ("RsiMacdConfig", "rsiPeriod, rsiOversold, rsiOverbought, macdFastPeriod, "
                                               "macdSlowPeriod, macdSignalPeriod"),
    "macd_stochastic_confirmation": ("MacdStochasticConfig", "fastPeriod, slowPeriod, signalPeriod, kPeriod, dPeriod, "
                                                             "oversold, overbought"),
    "vwap_macd_momentum": ("VwapMacdConfig", "macdFastPeriod, macdSlowPeriod, macdSignalPeriod"),
    "double_top_stochastic_reversal": ("DoubleTopStochasticConfig", "minDistance, tolerance, kPeriod, dPeriod, "
                                                                     "oversold, overbought"),
    "flag_pennant_macd_continuation": ("FlagsPennantsMacdConfig", "poleLength, consolidationBars, breakoutThreshold, "
                                       "additionalBuffer, macdFastPeriod, macdSlowPeriod, macdSignalPeriod"),
    "triangle_rsi_breakout": ("TriangleRsiConfig", "minPoints, slopeTolerance, rsiPeriod, oversold, overbought"),
    "obv_rsi_volume_confirmation": ("RSIConfig", "period, oversold, overbought"),
    "mfi_obv_volume_flow": ("MfiObvConfig", "mfiPeriod, overbought, oversold"),
    "roc_obv_rsi_momentum": ("RocObvRsiConfig", "obvRocPeriod, rsiPeriod, rsiOverbought, rsiOversold"),
    "volume_profile_rsi": ("VolumeProfileRsiConfig", "rsiPeriod, rsiOversold, rsiOverbought, volumeProfileBins"),
    "vwap_ema_rsi_trend": ("VwapEmaRsiConfig", "emaFastPeriod, emaSlowPeriod, rsiPeriod, rsiOversold, rsiOverbought"),
    "vwap_rsi_breakout": ("VwapRsiConfig", "vwapPeriod, rsiPeriod, oversold, overbought"),
    "vwap_stochastic_confirmation": ("VwapStochasticConfig", "vwapPeriod, kPeriod, dPeriod, oversold, overbought"),
}


@pytest.mark.parametrize("sid", IDS)
def test_reader_messages(sid):
    record, keys = RECORDS[sid]
    keys = keys.split(", ")
    listed = ", ".join(f"`{k}`" for k in keys)
    prefix = f"Config error: Invalid config for {record}: "
    inp = market(3)
    # A key in another casing, and the first of two bad keys in byte order.
    assert error_of(sid, inp, {"Zeta": 1, "Alpha": 1}) == prefix + f"unknown field `Alpha`, expected one of {listed}"
    assert error_of(sid, inp, [None] * (len(keys) - 1)) == (
        prefix + f"invalid length {len(keys) - 1}, expected struct {record} with {len(keys)} elements")
    assert error_of(sid, inp, [None] * (len(keys) + 1)) == (
        prefix + f"invalid length {len(keys) + 1}, expected fewer elements in array")
    assert error_of(sid, inp, "fast") == prefix + f'invalid type: string "fast", expected struct {record}'
    defaults = REGISTRATIONS[sid][2]
    integer = next(k for k in keys if isinstance(defaults[k], int))
    assert error_of(sid, inp, {integer: 14.0}) == prefix + "invalid type: floating point `14.0`, expected u32"
    assert error_of(sid, inp, {integer: -1}) == prefix + "invalid value: integer `-1`, expected u32"
    assert error_of(sid, inp, {integer: 2**32}) == prefix + "invalid value: integer `4294967296`, expected u32"
    for floating in (k for k in keys if isinstance(defaults[k], float)):
        assert error_of(sid, inp, {floating: "30"}) == prefix + 'invalid type: string "30", expected f64'


@pytest.mark.parametrize("sid", IDS)
def test_configurations_that_mean_the_defaults(sid):
    inp = market(400, seed=4)
    params = REGISTRATIONS[sid][2]
    keys = RECORDS[sid][1].split(", ")
    want = vm.run_strategy(sid, inp)
    for config in ({}, params, [params[k] for k in keys], [None] * len(keys),
                   {k: (float(v) if isinstance(v, float) else v) for k, v in params.items()}):
        assert np.array_equal(vm.run_strategy(sid, inp, config), want), config
    assert want.dtype == np.int8 and want.shape == (400,)


def test_snake_case_keys_and_integer_levels():
    inp = market(300, seed=2)
    camel = vm.run_strategy("vwap_ema_rsi_trend", inp, {"emaFastPeriod": 3, "emaSlowPeriod": 8})
    assert np.array_equal(vm.run_strategy("vwap_ema_rsi_trend", inp, {"ema_fast_period": 3, "ema_slow_period": 8}),
                          camel)
    assert np.array_equal(vm.run_strategy("bb_rsi_breakout", inp, {"rsiOversold": 30}),
                          vm.run_strategy("bb_rsi_breakout", inp))


@pytest.mark.parametrize("sid", VOLUME_IDS)
def test_volume_strategies_require_volumes(sid):
    inp = market(400)
    del inp["volumes"]
    label = {"vwap_macd_momentum": "VWAP MACD", "obv_rsi_volume_confirmation": "OBV + RSI",
             "mfi_obv_volume_flow": "MFI + OBV", "roc_obv_rsi_momentum": "ROC OBV + RSI",
             "volume_profile_rsi": "Volume Profile + RSI", "vwap_ema_rsi_trend": "VWAP EMA RSI",
             "vwap_rsi_breakout": "VWAP + RSI", "vwap_stochastic_confirmation": "VWAP Stochastic"}[sid]
    message = f"Volumes required: {label} requires volume data"
    assert error_of(sid, inp) == message
    assert error_of(sid, dict(inp, volumes=None)) == message
    # Before the lengths and the minimum length; after the reader.
    assert error_of(sid, {"closes": [1.0], "highs": [1.0, 2.0]}) == message
    assert error_of(sid, inp, {"x": 1}).startswith("Config error: ")


@pytest.mark.parametrize("sid", [s for s in IDS if s not in VOLUME_IDS])
def test_price_strategies_ignore_volumes(sid):
    inp = market(300)
    assert np.array_equal(vm.run_strategy(sid, dict(inp, volumes=[1.0])),
                          vm.run_strategy(sid, {k: v for k, v in inp.items() if k != "volumes"}))


HLC = "Validation error: Highs, lows, and closes arrays must have the same length"
HLCV = "Validation error: Highs, lows, closes, and volumes arrays must have the same length"
CV = "Validation error: Closes and volumes arrays must have the same length"


def too_few(label, required, n):
    return f"Insufficient data: {label} requires at least {required} data points, got {n}"


# (id, config, closes, {series: length}, outcome): which series must agree and
# which failure wins when several apply.
ORDER = [
    ("adx_rsi_trend_momentum", None, 40, {"highs": 41}, HLC),
    ("adx_rsi_trend_momentum", None, 10, {"lows": 9}, HLC),
    ("adx_rsi_trend_momentum", None, 27, {}, too_few("ADX + RSI", 28, 27)),
    ("adx_rsi_trend_momentum", {"adxPeriod": 0}, 15, {}, "Period must be greater than 0, got 0"),
    ("adx_rsi_trend_momentum", {"adxPeriod": 0}, 14, {}, too_few("ADX + RSI", 15, 14)),
    ("adx_rsi_trend_momentum", {"adxPeriod": 4294967295}, 5, {}, too_few("ADX + RSI", 8589934590, 5)),
    ("bb_rsi_breakout", None, 20, {}, too_few("BB-RSI", 21, 20)),
    ("bb_rsi_breakout", {"bbPeriod": 0}, 15, {}, "Period must be greater than 0, got 0"),
    ("bb_rsi_breakout", {"rsiPeriod": 4294967295}, 5, {}, too_few("BB-RSI", 4294967296, 5)),
    ("bb_rsi_breakout", None, 30, {"highs": 3, "volumes": 2}, "<ok>"),
    ("ma_rsi_trend_following", None, 19, {}, too_few("MA + RSI", 20, 19)),
    ("ma_rsi_trend_following", {"maPeriod": 0}, 14, {}, "Period must be greater than 0, got 0"),
    ("macd_rsi_momentum", None, 34, {}, too_few("MACD + RSI", 35, 34)),
    ("rsi_macd_confirmation", None, 34, {}, too_few("RSI MACD", 35, 34)),
    ("rsi_macd_confirmation", {"macdFastPeriod": 0}, 40, {}, "Period must be greater than 0, got 0"),
    ("macd_rsi_momentum", {"macdSlowPeriod": 4294967295, "macdSignalPeriod": 4294967295}, 5, {},
     too_few("MACD + RSI", 8589934590, 5)),
    ("macd_stochastic_confirmation", None, 34, {},
     "Insufficient data: MACD Stochastic requires at least 35 data points"),
    ("macd_stochastic_confirmation", {"kPeriod": 40}, 43, {},
     "Insufficient data: MACD Stochastic requires at least 44 data points"),
    ("macd_stochastic_confirmation", None, 10, {"lows": 11}, HLC),
    ("vwap_macd_momentum", None, 34, {}, too_few("VWAP MACD", 35, 34)),
    ("vwap_macd_momentum", {"macdSlowPeriod": 5, "macdSignalPeriod": 3}, 13, {}, too_few("VWAP MACD", 14, 13)),
    ("vwap_macd_momentum", None, 10, {"volumes": 9}, HLCV),
    ("vwap_macd_momentum", None, 10, {"highs": 9}, HLCV),
    ("vwap_macd_momentum", {"macdSignalPeriod": 0}, 40, {}, "Period must be greater than 0, got 0"),
    ("double_top_stochastic_reversal", None, 30, {"highs": 29},
     "Arrays must have equal length: Array at index 1 has length 29, expected 30"),
    ("double_top_stochastic_reversal", None, 30, {"lows": 31},
     "Arrays must have equal length: Array at index 2 has length 31, expected 30"),
    ("double_top_stochastic_reversal", None, 0, {"highs": -1, "lows": -1}, "<ok>"),
    ("flag_pennant_macd_continuation", None, 44, {}, too_few("Flag/Pennant + MACD", 45, 44)),
    ("flag_pennant_macd_continuation", {"poleLength": 50}, 59, {}, too_few("Flag/Pennant + MACD", 60, 59)),
    ("flag_pennant_macd_continuation", None, 10, {"highs": -1, "lows": 9}, HLC),
    ("flag_pennant_macd_continuation", {"additionalBuffer": 2.5}, 50, {},
     "Config error: Invalid config for FlagsPennantsMacdConfig: invalid type: floating point `2.5`, expected u32"),
    ("triangle_rsi_breakout", None, 10, {"highs": 9}, HLC),
    ("triangle_rsi_breakout", None, 0, {"highs": -1, "lows": -1}, "<ok>"),
    ("obv_rsi_volume_confirmation", None, 14, {}, too_few("OBV + RSI", 15, 14)),
    ("obv_rsi_volume_confirmation", {"period": 0}, 0, {}, too_few("OBV + RSI", 1, 0)),
    ("obv_rsi_volume_confirmation", None, 5, {"volumes": 4}, CV),
    ("obv_rsi_volume_confirmation", None, 20, {"highs": 3}, "<ok>"),
    ("mfi_obv_volume_flow", None, 14, {}, too_few("MFI + OBV", 15, 14)),
    ("mfi_obv_volume_flow", None, 20, {"highs": 19}, HLCV),
    ("roc_obv_rsi_momentum", {"rsiPeriod": 0, "obvRocPeriod": 0}, 1, {}, too_few("ROC OBV + RSI", 2, 1)),
    ("roc_obv_rsi_momentum", {"obvRocPeriod": 0}, 20, {}, "Period must be greater than 0, got 0"),
    ("roc_obv_rsi_momentum", {"obvRocPeriod": 0}, 14, {}, too_few("ROC OBV + RSI", 15, 14)),
    ("roc_obv_rsi_momentum", None, 5, {"volumes": 6}, CV),
    ("volume_profile_rsi", None, 14, {"highs": 13}, too_few("Volume Profile + RSI", 15, 14)),
    ("volume_profile_rsi", {"rsiPeriod": 0}, 1, {}, too_few("Volume Profile + RSI", 2, 1)),
    ("volume_profile_rsi", None, 20, {"highs": 19}, HLCV),
    ("vwap_ema_rsi_trend", None, 19, {}, too_few("VWAP EMA RSI", 20, 19)),
    ("vwap_ema_rsi_trend", {"emaFastPeriod": 0}, 25, {"highs": 2}, "Period must be greater than 0, got 0"),
    ("vwap_ema_rsi_trend", {"emaSlowPeriod": 0, "rsiPeriod": 0}, 0, {}, "Period must be greater than 0, got 0"),
    ("vwap_ema_rsi_trend", None, 25, {"lows": 24}, HLCV),
    ("vwap_rsi_breakout", None, 13, {}, too_few("VWAP + RSI", 14, 13)),
    ("vwap_rsi_breakout", {"vwapPeriod": 30}, 29, {}, too_few("VWAP + RSI", 30, 29)),
    ("vwap_rsi_breakout", None, 5, {"volumes": 4}, HLCV),
    ("vwap_stochastic_confirmation", None, 16, {}, too_few("VWAP Stochastic", 17, 16)),
    ("vwap_stochastic_confirmation", {"kPeriod": 4294967295, "dPeriod": 4294967295}, 3, {},
     too_few("VWAP Stochastic", 8589934590, 3)),
    ("vwap_stochastic_confirmation", None, 5, {"highs": 6}, HLCV),
]


@pytest.mark.parametrize("sid, config, n, series, outcome", ORDER)
def test_checks_and_messages_in_order(sid, config, n, series, outcome):
    m = market(max(n, 1) + 5)
    inp = {"closes": m["closes"][:n], "volumes": m["volumes"][:n]}
    for key, length in series.items():
        if length < 0:
            inp.pop(key, None)
        else:
            inp[key] = m[key][:length]
    if outcome == "<ok>":
        assert vm.run_strategy(sid, inp, config).shape == (n,)
    else:
        assert error_of(sid, inp, config) == outcome


# (id, config, fewest closes, first bar that can signal, whether random
# markets reach it): bars before it are 0 on every market.
FIRST_BARS = [
    ("adx_rsi_trend_momentum", None, 28, 28, True),
    ("adx_rsi_trend_momentum", {"adxPeriod": 5}, 15, 14, True),  # the RSI's first value, after the ADX warm-up
    ("bb_rsi_breakout", {"rsiOversold": 50, "rsiOverbought": 50}, 21, 21, True),
    ("ma_rsi_trend_following", {"oversold": 50, "overbought": 50}, 20, 20, True),
    ("macd_rsi_momentum", {"rsiOversold": 50, "rsiOverbought": 50}, 35, 35, True),
    ("macd_stochastic_confirmation", {"oversold": 50, "overbought": 50}, 35, 34, True),
    ("vwap_macd_momentum", {"macdSlowPeriod": 5, "macdSignalPeriod": 3}, 14, 13, False),
    ("double_top_stochastic_reversal", None, 0, 17, True),
    ("flag_pennant_macd_continuation", None, 45, 45, False),
    ("obv_rsi_volume_confirmation", None, 15, 14, True),
    ("obv_rsi_volume_confirmation", {"period": 2}, 3, 2, True),
    ("mfi_obv_volume_flow", None, 15, 1, True),
    ("roc_obv_rsi_momentum", None, 15, 14, True),
    # Bar 5 would be first, but its base is OBV's starting 0.
    ("roc_obv_rsi_momentum", {"rsiPeriod": 2, "obvRocPeriod": 5}, 6, 6, True),
    ("volume_profile_rsi", None, 15, 15, True),
    ("vwap_ema_rsi_trend", None, 20, 20, True),
    ("vwap_rsi_breakout", {"oversold": 50, "overbought": 50}, 14, 14, True),
    ("vwap_stochastic_confirmation", {"oversold": 50, "overbought": 50}, 17, 17, True),
    ("vwap_stochastic_confirmation", {"kPeriod": 0, "dPeriod": 0, "vwapPeriod": 5}, 5, 13, True),
]


@pytest.mark.parametrize("sid, config, fewest, first, reached", FIRST_BARS)
def test_minimum_length_and_first_signal_bar(sid, config, fewest, first, reached):
    out = vm.run_strategy(sid, market(fewest), config)
    assert out.shape == (fewest,)
    if fewest <= first:
        assert not out.any()
    hits = 0
    for seed in range(300):
        out = vm.run_strategy(sid, market(first + 30, seed), config)
        assert not out[:first].any(), seed
        hits += out[first] != 0
        if hits:
            break
    assert hits or not reached, f"no market signals on bar {first}"


A = np.asarray


def hlc(closes, spread):
    closes = A(closes, dtype=float)
    return {"closes": closes, "highs": closes + spread, "lows": closes - spread}


FLAG = [10, 10, 10, 10, 11, 12, 13, 13, 13, 13, 15, 15, 15, 15, 14, 13, 12, 12, 12, 12, 10, 10]
DOUBLE = [10, 9, 8, 7, 8, 9, 8, 7, 8, 9, 10.4, 11, 12, 13, 12, 11, 12, 13, 12, 11, 9.6, 9.2, 9]
SWING = [10, 10, 10, 10, 9, 8, 7, 8, 9, 10, 11, 12, 11, 10, 9]

# (id, config, input, signals); the comments give the indicator values the
# rule reads.
HAND_BUILT = [
    # ADX(2) 93.8, 48.5, 50.4, ... from bar 4; RSI(2) 0 on bars 2 to 4, then 50, 75, 87.5: bars 2 and 3 are warm-up.
    ("adx_rsi_trend_momentum", {"adxPeriod": 2, "rsiPeriod": 2}, hlc([10, 9, 8, 7, 6, 7, 8, 9, 10, 11], 0.5),
     [0, 0, 0, 0, 1, 0, -1, -1, -1, -1]),
    # Crossing back over the lower band at bar 5 with RSI exactly 50; back under the upper band at 7 with RSI 66.7.
    ("bb_rsi_breakout", {"bbPeriod": 3, "bbStdDev": 1.0, "rsiPeriod": 2, "rsiOversold": 50, "rsiOverbought": 60},
     {"closes": [10, 10, 10, 10, 8, 9, 9.5, 9.5, 12, 11, 11]}, [0, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0]),
    # Over SMA(2) at bar 5 with RSI 57.1; under it at 8 with RSI 55.7 (bar 3 crosses under with RSI 0).
    ("ma_rsi_trend_following", {"maPeriod": 2, "rsiPeriod": 2, "oversold": 60, "overbought": 55},
     {"closes": [10, 10, 10, 9, 8, 9, 12, 13, 12, 11]}, [0, 0, 0, 0, 0, 1, 0, 0, -1, 0]),
    # MACD(2, 3, 2) crosses over at bar 7 (RSI 53.3) and under at 12 (RSI 48.5); the levels are inverted on purpose.
    ("macd_rsi_momentum", {"macdFastPeriod": 2, "macdSlowPeriod": 3, "macdSignalPeriod": 2, "rsiPeriod": 2,
                           "rsiOversold": 60, "rsiOverbought": 40}, {"closes": SWING},
     [0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0]),
    ("rsi_macd_confirmation", {"macdFastPeriod": 2, "macdSlowPeriod": 3, "macdSignalPeriod": 2, "rsiPeriod": 2,
                               "rsiOversold": 60, "rsiOverbought": 40}, {"closes": SWING},
     [0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0]),
    # No gate of its own: the crossing under on bar 4 (%K 33.3) signals below the minimum length of 5.
    ("macd_stochastic_confirmation", {"fastPeriod": 2, "slowPeriod": 3, "signalPeriod": 2, "kPeriod": 2,
                                      "dPeriod": 2, "oversold": 70, "overbought": 30}, hlc(SWING, 1.0),
     [0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0]),
    # The close jumps over VWAP(14) on bar 13 as the MACD line crosses its signal; both fall through on bar 16.
    ("vwap_macd_momentum", {"macdFastPeriod": 2, "macdSlowPeriod": 3, "macdSignalPeriod": 2},
     {"closes": [10] * 10 + [9, 8, 7, 12, 13, 14, 8, 8], "volumes": [1.0] * 18},
     [0] * 13 + [1, 0, 0, -1, 0]),
    # A double bottom confirmed on bar 10 (%K 79.2 over %D 77.1), a double top on bar 20 (%K 20.8 under 22.9).
    ("double_top_stochastic_reversal", {"minDistance": 3, "kPeriod": 2, "dPeriod": 2}, hlc(DOUBLE, 0.5),
     [0] * 10 + [1] + [0] * 9 + [-1, 0, 0]),
    # The same top closing at 10 has %K equal to %D (25): no sell.
    ("double_top_stochastic_reversal", {"minDistance": 3, "kPeriod": 2, "dPeriod": 2},
     hlc(DOUBLE[:20] + [10, 9.2, 9], 0.5), [0] * 10 + [1] + [0] * 12),
    # A bull flag breaks out on bar 10 (histogram 0.084), a bear flag on bar 20 (-0.085).
    ("flag_pennant_macd_continuation", {"poleLength": 3, "consolidationBars": 3, "macdFastPeriod": 2,
                                        "macdSlowPeriod": 3, "macdSignalPeriod": 2}, hlc(FLAG, 0.5),
     [0] * 10 + [1] + [0] * 9 + [-1, 0]),
    # OBV 0, -1, -3, 0, 4, 9, 3, -4 and RSI(2) 0, 50, 75, 87.5, 43.8, 21.9 from bar 2: levels are inclusive.
    ("obv_rsi_volume_confirmation", {"period": 2, "oversold": 50, "overbought": 40},
     {"closes": [10, 9, 8, 9, 10, 11, 10, 9], "volumes": [5, 1, 2, 3, 4, 5, 6, 7]}, [0, 0, 0, 1, 0, 0, -1, 0]),
    # MFI(2) 100, 52.6, 0, 52.9, 100, 100, 52.4, 0 with OBV falling, falling, rising, ... .
    ("mfi_obv_volume_flow", {"mfiPeriod": 2}, {"closes": [10, 9, 8, 9, 10, 11, 10, 9, 8], "volumes": [1.0] * 9},
     [0, -1, 0, 1, 0, 0, -1, 0, 0]),
    # MFI(2) rises from 0 through 20 on bar 3 while the close, and so OBV, stands still: no buy.
    ("mfi_obv_volume_flow", {"mfiPeriod": 2},
     {"closes": [10, 9, 8, 8], "highs": [10.5, 9.5, 8.5, 9.5], "lows": [9.5, 8.5, 7.5, 7.5], "volumes": [1.0] * 4},
     [0, -1, 0, 0]),
    # OBV 0, -2, -4, -3, -2, -3, 0, 1: a rise from a negative base is a positive rate (bars 3 and 4), a fall a
    # negative one (bar 5), and the rise from 0 on bar 7 has no rate.
    ("roc_obv_rsi_momentum", {"obvRocPeriod": 1, "rsiPeriod": 2, "rsiOversold": 90, "rsiOverbought": 30},
     {"closes": [10, 9, 8, 9, 10, 9, 10, 11], "volumes": [1, 2, 2, 1, 1, 1, 3, 1]}, [0, 0, 0, 1, 1, -1, 1, 0]),
    # Three bins from 10: volumes 30, 4 (the median), 3. Bars 4 and 5 close in the light top bin (14 on its top
    # edge) with RSI 91.7 and 95; bar 7 closes in the median bin; bars 8 and 9 in the heavy one with RSI 11.6, 8.3.
    ("volume_profile_rsi", {"rsiPeriod": 2, "volumeProfileBins": 3},
     {"closes": [10, 11, 10, 11, 13, 14, 13, 12, 10.5, 10], "volumes": [5, 5, 5, 5, 1, 1, 1, 4, 5, 5]},
     [0, 0, 0, 0, -1, -1, 0, 0, 1, 1]),
    # Two bins: 30 below 12 and 7 above, so the median is the heavier bin and nothing buys.
    ("volume_profile_rsi", {"rsiPeriod": 2, "volumeProfileBins": 2},
     {"closes": [10, 11, 10, 11, 13, 14, 13, 12, 10.5, 10], "volumes": [5, 5, 5, 5, 1, 1, 1, 4, 5, 5]},
     [0, 0, 0, 0, -1, -1, 0, 0, 0, 0]),
    # EMA(2) under EMA(3) on bar 3 (close 9 under VWAP 9.75, RSI 0), over on 6 (11 over 9.57, RSI 87), under on 9.
    ("vwap_ema_rsi_trend", {"emaFastPeriod": 2, "emaSlowPeriod": 3, "rsiPeriod": 2},
     {"closes": [10, 10, 10, 9, 8, 9, 11, 12, 11, 9, 8], "volumes": [1.0] * 11},
     [0, 0, 0, -1, 0, 0, 1, 0, 0, -1, 0]),
    # Over VWAP(2) 8.5 on bar 4 with RSI 57.1, under 10.5 on bar 7 with RSI 44.4.
    ("vwap_rsi_breakout", {"vwapPeriod": 2, "rsiPeriod": 2, "oversold": 60, "overbought": 40},
     {"closes": [10, 10, 9, 8, 9, 10, 11, 10], "volumes": [1.0] * 8}, [0, 0, 0, 0, 1, 0, 0, -1]),
    # The same crossings with %K(2) 66.7 and 33.3.
    ("vwap_stochastic_confirmation", {"vwapPeriod": 2, "kPeriod": 2, "dPeriod": 1, "oversold": 70, "overbought": 30},
     dict(hlc([10, 10, 9, 8, 9, 10, 11, 10], 1.0), volumes=[1.0] * 8), [0, 0, 0, 0, 1, 0, 0, -1]),
]


@pytest.mark.parametrize("sid, config, inp, want", HAND_BUILT)
def test_buys_and_sells_on_hand_built_series(sid, config, inp, want):
    assert vm.run_strategy(sid, inp, config).tolist() == want


def test_triangle_breakouts_confirmed_by_rsi():
    inp = market(600, seed=0)
    config = {"oversold": 53, "overbought": 45}
    marks = A(vm.triangles(inp["closes"], inp["highs"], inp["lows"], inp["closes"], None, None, None))
    rsi = vm.rsi(inp["closes"], {"period": 14})
    out = vm.run_strategy("triangle_rsi_breakout", inp, config)
    want = np.where((marks == 1) & (rsi <= 53), 1, np.where((marks == -1) & (rsi >= 45), -1, 0))
    assert (want == 1).any() and (want == -1).any() and (marks != 0).sum() > (want != 0).sum()
    assert out.tolist() == want.tolist()
    # Fewer bars than the detector's 120-bar window give nothing.
    assert not vm.run_strategy("triangle_rsi_breakout", market(120), {"oversold": 100, "overbought": 0}).any()


def test_the_two_macd_rsi_registrations_agree():
    inp = market(500, seed=9)
    config = {"macdFastPeriod": 5, "macdSlowPeriod": 13, "rsiOversold": 45, "rsiOverbought": 55}
    out = vm.run_strategy("macd_rsi_momentum", inp, config)
    assert out.any() and np.array_equal(out, vm.run_strategy("rsi_macd_confirmation", inp, config))


@pytest.mark.parametrize("sid", IDS)
def test_quiet_markets_give_no_signal(sid):
    flat = {"closes": np.full(150, 100.0), "volumes": np.full(150, 1e3)}
    assert not vm.run_strategy(sid, flat).any()


@pytest.mark.parametrize("sid", ["vwap_macd_momentum", "vwap_rsi_breakout", "vwap_stochastic_confirmation"])
def test_no_traded_volume_gives_no_vwap_crossing(sid):
    inp = dict(market(300, seed=6), volumes=np.zeros(300))
    assert not vm.run_strategy(sid, inp, {"oversold": 100, "overbought": 0} if "macd" not in sid else None).any()


def test_volume_profile_edge_cases():
    inp = market(200, seed=3)
    levels = {"rsiOversold": 100, "rsiOverbought": 0}
    assert vm.run_strategy("volume_profile_rsi", inp, levels).any()
    # No bins, a single bin of a flat range, and bars whose low lies far above their high: no error, no signal
    # from a profile that cannot tell heavy from light.
    assert not vm.run_strategy("volume_profile_rsi", inp, dict(levels, volumeProfileBins=0)).any()
    flat = {"closes": np.full(50, 5.0), "volumes": np.ones(50)}
    assert not vm.run_strategy("volume_profile_rsi", flat, levels).any()
    inverted = dict(inp, highs=inp["lows"], lows=inp["highs"] + 50.0)
    assert vm.run_strategy("volume_profile_rsi", inverted, levels).shape == (200,)
    with pytest.raises(MemoryError):
        vm.run_strategy("volume_profile_rsi", inp, dict(levels, volumeProfileBins=4294967295))


# (id, level key, the confirming line, bar of a hand-built buy, whether the
# level admits equality): the level set to the line's exact value on that bar.
LEVEL_EDGES = [
    ("adx_rsi_trend_momentum", "oversold", "rsi", 4, False),
    ("ma_rsi_trend_following", "oversold", "rsi", 5, True),
    ("macd_rsi_momentum", "rsiOversold", "rsi", 7, False),
    ("macd_stochastic_confirmation", "oversold", "k", 7, False),
    ("roc_obv_rsi_momentum", "rsiOversold", "rsi", 3, True),
    ("volume_profile_rsi", "rsiOversold", "rsi", 8, False),
    ("vwap_rsi_breakout", "oversold", "rsi", 4, True),
    ("vwap_stochastic_confirmation", "oversold", "k", 4, False),
]


@pytest.mark.parametrize("sid, key, line, bar, inclusive", LEVEL_EDGES)
def test_buy_level_at_the_confirming_value(sid, key, line, bar, inclusive):
    _, config, inp, want = next(case for case in HAND_BUILT if case[0] == sid)
    assert want[bar] == 1
    closes = A(inp["closes"], dtype=float)
    if line == "rsi":
        period = config.get("rsiPeriod", config.get("period"))
        value = vm.rsi(closes, {"period": period})[bar]
    else:
        value = vm.stochastic_oscillator(A(inp["highs"]), A(inp["lows"]), closes,
                                         {"k_period": config["kPeriod"], "d_period": config["dPeriod"]})["k"][bar]
    out = vm.run_strategy(sid, inp, dict(config, **{key: float(value)}))
    assert out[bar] == (1 if inclusive else 0)
