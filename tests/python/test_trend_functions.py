import math

import numpy as np
import pytest

import velmoric as vm

NAN = float("nan")
LINE8 = [1.0, 2, 3, 4, 5, 6, 7, 8]


def same(got, want):
    np.testing.assert_allclose(np.asarray(got, dtype=float), np.asarray(want, dtype=float), rtol=1e-12, atol=1e-12)


def bars(closes):
    return [{"open": c, "high": c, "low": c, "close": c} for c in closes]


def call(name, *args, **kwargs):
    return getattr(vm, name)(*args, **kwargs)


# Each case: function, positional arguments, the error class, its text, the
# note naming the argument (None when there is none).
ERRORS = [
    # emptiness before the period, the period before non-finite values
    ("ema", ([], 0), ValueError, "values must not be empty", None),
    ("ema", ([1], 0), ValueError, "period must be greater than zero", None),
    ("moving_sum", ([1], 0), ValueError, "period must be greater than zero", None),
    ("rolling_moving_average", ([NAN], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("kaufman_efficiency_ratio", ([NAN], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("wma", ([1, NAN], 3), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("hma", ([NAN], 1), ValueError, "Period must be greater than 0, got 0", None),
    ("dema", ([NAN], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("trix", ([1, math.inf],), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("tma", ([], 0), ValueError, "values must not be empty", None),
    ("absolute_price_oscillator", ([1, 2], 3, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("chande_forecast_oscillator", ([],), ValueError, "Array cannot be empty", None),
    ("chande_forecast_oscillator", ([1, NAN],), ValueError, "Input contains a non-finite value (NaN or Infinity)",
     None),
    ("mass_index", ([1], [1], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("vwma", ([1, 2], [1]), ValueError, "volumes has length 1, expected 2", None),
    ("typical_price", ([3], [1], [NAN]), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("balance_of_power", ([1, 2], [1, 2], [1], [1, 2]), ValueError, "lows has length 1, expected 2", None),
    ("super_trend", ([1], [1], [1], 0), ValueError, "Period must be greater than 0, got 0", None),
    # conversions: columns first, then the scalars in order, each with its note
    ("ema", ("abc", -1), ValueError, None, "values"),
    ("ema", ([1], -1), OverflowError, None, "period"),
    ("ema", ([1], 2.5), TypeError, None, "period"),
    ("ema", ([1], 4294967296), OverflowError, "out of range integral type conversion attempted", "period"),
    ("ema", (np.ones((3, 2)),), TypeError, None, "values"),
    ("random_index", ([], [], [], 1, -1), OverflowError, None, "k_period"),
    ("super_trend", ([1], [1], [1], None, "x"), TypeError, None, "multiplier"),
    ("pivot_points", ([1], 2, 3), TypeError, None, "high"),
    # the configuration: conversion, then the column checks, then the reader, then the library
    ("alma", ([], {1: 2}), ValueError, "dict keys must be strings", "config"),
    ("alma", ([], {"length": 1}), ValueError, "values must not be empty", None),
    ("alma", ([1], [3, 0.85]), ValueError, "invalid config: invalid length 2, expected struct ALMAConfig with 3 elements",
     None),
    ("alma", ([1], [3, 0.85, 6, 1]), ValueError, "invalid config: invalid length 4, expected fewer elements in array",
     None),
    ("alma", ([1], {"period": 3.0}), ValueError, "invalid config: invalid type: floating point `3.0`, expected u32", None),
    ("alma", ([1], {"sigma": True}), ValueError, "invalid config: invalid type: boolean `true`, expected f64", None),
    ("alma", ([1], 5), ValueError, "invalid config: invalid type: integer `5`, expected struct ALMAConfig", None),
    ("alma", ([1, NAN], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("kama", ([1], {"length": 1}), ValueError,
     "invalid config: unknown field `length`, expected one of `period`, `fast`, `slow`", None),
    ("kama", ([1], {"slow": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("linreg", ([1], {"offset": 2147483648}), ValueError,
     "invalid config: invalid value: integer `2147483648`, expected i32", None),
    ("linreg", ([1], [3, 1.0]), ValueError, "invalid config: invalid type: floating point `1.0`, expected i32", None),
    ("linreg", ([1], {"Period": 1}), ValueError, "invalid config: unknown field `Period`, expected `period` or `offset`",
     None),
    ("adx", ([1, 2], [1], [1, 2], {"x": 1}), ValueError, "lows has length 1, expected 2", None),
    ("adx", ([1] * 14, [1] * 14, [1] * 14), ValueError, "Not enough data points. Need at least 15, got 14", None),
    ("adx", ([1], [1], [1], []), ValueError, "invalid config: invalid length 0, expected struct ADXConfig with 1 element",
     None),
    ("aroon", ([1], [1], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("cci", ([1], [1], [1], {"period": 5.0}), ValueError,
     "invalid config: invalid type: floating point `5.0`, expected u32", None),
    ("parabolic_sar", ([1], [1], [1], {"max": 0.2, "step": 0.02, "x": 1}), ValueError,
     "invalid config: unknown field `x`, expected `step` or `max`", None),
    ("parabolic_sar", ([1], [1], [1], "x"), ValueError,
     'invalid config: invalid type: string "x", expected struct PSARConfig', None),
    # the classifier: the list, then its scalar, then the bars, then emptiness
    ("classify_market_trend", ("abc",), TypeError, None, "market_data"),
    ("classify_market_trend", ([{"close": 1}], -1), OverflowError, None, "trailing_period_length"),
    ("classify_market_trend", ([{"close": 1}],), ValueError, "invalid market_data: missing field `open`", None),
    ("classify_market_trend", ([],), ValueError, "market_data must not be empty", None),
]


@pytest.mark.parametrize("name, args, cls, message, note", ERRORS)
def test_refusals_in_frame_order(name, args, cls, message, note):
    with pytest.raises(cls) as info:
        call(name, *args)
    if message is not None:
        assert str(info.value) == message
    assert getattr(info.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


@pytest.mark.parametrize("args, message", [
    (([1], 1, 2), "ema() takes from 1 to 2 positional arguments but 3 were given"),
    ((), "ema() missing 1 required positional argument: 'values'"),
])
def test_argument_binding(args, message):
    with pytest.raises(TypeError, match=message.replace("(", r"\(").replace(")", r"\)")):
        vm.ema(*args)


# Hand-checked values; the NaN positions are the warm-ups.
VALUES = [
    ("sma", ([1, 2, 3],), [NAN, 1.5, 2.5]),
    ("ema", ([1, 2, 3, 4], 2), [NAN, 1.5, 2.5, 3.5]),
    ("ema", ([1, 2, 3, 4], 4), [NAN, NAN, NAN, 2.5]),
    ("ema", ([1, 2, 3, 4], 5), [NAN] * 4),
    ("ema", ([1, 2], True), [1, 2]),
    ("rma", ([1, 2, 3, 4], 2), [1, 1.5, 2.25, 3.125]),
    ("rma", ([1, NAN, 3], 2), [1, NAN, NAN]),
    ("rolling_moving_average", ([1, 2, 3, 4], 2), [1, 1.5, 2.25, 3.125]),
    ("smoothed_moving_average", ([1, 2, 3, 4], 2), [NAN, 1.5, 2.25, 3.125]),
    ("wma", ([1, 2, 3], 3), [NAN, NAN, 14 / 6]),
    ("wma", ([1, 2, 3], 2), [NAN, 5 / 3, 8 / 3]),
    ("hma", (np.arange(8.0), 4), [NAN] * 4 + [4, 5, 6, 7]),
    ("moving_max", ([1, 3, 2], 2), [1, 3, 3]),
    ("moving_max", ([1, NAN, 2], 2), [1, NAN, 2]),
    ("moving_min", ([3, 1, 2], 2), [3, 1, 1]),
    ("moving_sum", ([1, 2, 3], 2), [1, 3, 5]),
    ("moving_sum", ([NAN, 2, 3], 2), [NAN] * 3),
    ("kaufman_efficiency_ratio", ([1, 2, 3, 2], 2), [NAN, NAN, 1, 0]),
    ("vwma", ([1, 2, 3], [1, 1, 2], 2), [1, 1.5, 8 / 3]),
    ("vwma", ([1, 2], [0, 0]), [0, 0]),
    ("dema", (LINE8, 2), [NAN, NAN, 3, 4, 5, 6, 7, 8]),
    ("dema", (np.arange(22.0),), [NAN] * 22),
    ("tema", (LINE8,), [NAN, NAN, NAN, 4, 5, 6, 7, 8]),
    ("trix", (LINE8, 2), [NAN] * 4 + [2 / 5, 2 / 7, 2 / 9, 2 / 11]),
    ("trix", ([0.0] * 12,), [NAN] * 10 + [0, 0]),
    ("tma", (LINE8,), [NAN, NAN, NAN, 2.5, 3.5, 4.5, 5.5, 6.5]),
    ("tma", ([4, 5], 1), [4, 5]),
    ("absolute_price_oscillator", ([1, 2, 3, 4, 5], 2, 3), [NAN, NAN, 0.5, 0.5, 0.5]),
    ("chande_forecast_oscillator", ([1, 3, 2],), [-50, 100 / 3, -25]),
    ("chande_forecast_oscillator", ([1, 2, 3, 4],), [0, 0, 0, 0]),
    ("chande_forecast_oscillator", ([7],), [0]),
    ("mass_index", ([2.0] * 10, [1.0] * 10, 2, 3), [NAN, NAN, 1, 2, 3, 3, 3, 3, 3, 3]),
    ("mass_index", ([2, 1, 3], [1, 1, 1], 1, 2), [1, 1, 1]),
    ("since", ([1, 1, 2, 2, 2, NAN, NAN],), [0, 1, 0, 1, 2, 0, 0]),
    ("since", ([],), []),
    ("alma", ([1, 2, 3],), [NAN] * 3),
    ("alma", ([1, 2, 3], {"period": 1}), [1, 2, 3]),
    ("alma", ([1, 2, 4], {"period": 3, "sigma": 0}), [NAN, NAN, 7 / 3]),
    ("kama", (np.arange(11.0), {"period": 10}), [NAN] * 10 + [5.5]),
    ("kama", ([3.0] * 6, [2, 2, 30]), [NAN, NAN, 3, 3, 3, 3]),
    ("cci", ([2] * 4, [1] * 4, [1.5] * 4, {"period": 3}), [NAN, NAN, 0, 0]),
    ("cci", ([2, 3], [1, 1], [0, 2], [1]), [0, 0]),
    ("balance_of_power", ([10, 5], [12, 6], [8, 6], [11, 5.5]), [0.25, 0]),
    ("typical_price", ([3], [1], [2]), [2]),
]


@pytest.mark.parametrize("name, args, want", VALUES)
def test_values(name, args, want):
    got = call(name, *args)
    assert isinstance(got, np.ndarray) and got.dtype == np.float64
    same(got, want)


def test_wma_newest_value_weighs_most():
    same(vm.wma([1, 2, 3], 3)[-1:], [14 / 6])
    # hma inherits the weighting: on a straight line each wma lags (period - 1) / 3.
    same(vm.hma(np.arange(30.0))[-5:], np.arange(25.0, 30.0) - 2 / 3)


@pytest.mark.parametrize("offset, want", [(0, [2, 3, 4]), (2, [0, 1, 2]), (5, [-3, -2, -1]), (-2, [4, 5, 6])])
def test_linreg_offset_counts_back_from_the_newest_bar(offset, want):
    same(vm.linreg(np.arange(5.0), {"period": 3, "offset": offset}), [NAN, NAN] + want)


def test_linreg_period_one_has_no_line():
    same(vm.linreg([1, 2, 3], [1, None]), [NAN] * 3)


def test_configuration_forms_agree(ohlcv):
    c = ohlcv["closes"]
    same(vm.alma(c, {"period": 3, "offset": 0.85, "sigma": 6}), vm.alma(c, [3, 0.85, 6]))
    same(vm.alma(c, [3, None, None]), vm.alma(c, {"period": 3}))
    same(vm.alma(c, {"sigma": NAN, "period": None}), vm.alma(c))
    same(vm.alma(c, {"period": 5, "sigma": -2}), vm.alma(c, {"period": 5, "sigma": 2}))
    h, lo = ohlcv["highs"], ohlcv["lows"]
    default = vm.parabolic_sar(h, lo, c)
    for cfg in (None, {"step": 0.02, "max": 0.2}, [0.02, 0.2], {"step": None}):
        got = vm.parabolic_sar(h, lo, c, cfg)
        same(got["psar_result"], default["psar_result"])
        same(got["trends"], default["trends"])


DICTS = [
    ("adx", lambda p: vm.adx(p["highs"], p["lows"], p["closes"]), ["adx", "minus_di", "plus_di"]),
    ("aroon", lambda p: vm.aroon(p["highs"], p["lows"]), ["down", "up"]),
    ("vortex", lambda p: vm.vortex(p["highs"], p["lows"], p["closes"]), ["minus", "plus"]),
    ("parabolic_sar", lambda p: vm.parabolic_sar(p["highs"], p["lows"], p["closes"]), ["psar_result", "trends"]),
    ("super_trend", lambda p: vm.super_trend(p["highs"], p["lows"], p["closes"]), ["direction", "super_trend"]),
    ("random_index", lambda p: vm.random_index(p["highs"], p["lows"], p["closes"]), ["d", "j", "k"]),
]


@pytest.mark.parametrize("name, run, keys", DICTS, ids=[d[0] for d in DICTS])
def test_dict_results_list_keys_in_byte_order(ohlcv, name, run, keys):
    got = run(ohlcv)
    assert list(got) == keys
    for series in got.values():
        assert isinstance(series, np.ndarray) and series.dtype == np.float64 and series.shape == (300,)


def test_directional_values():
    adx = vm.adx([1, 2, 3, 2, 1], [0, 1, 2, 1, 0], [0.5, 1.5, 2.5, 1.5, 0.5], [1])
    same(adx["plus_di"], [0, 200 / 3, 200 / 3, 0, 0])
    same(adx["minus_di"], [0, 0, 0, 200 / 3, 200 / 3])
    same(adx["adx"], [0, 100, 100, 100, 100])
    flat = vm.adx([5.0] * 15, [5.0] * 15, [5.0] * 15)
    assert all(not s.any() for s in flat.values())


def test_aroon_counts_bars_since_the_extreme_within_period_plus_one(ohlcv):
    got = vm.aroon([1, 5, 2, 3, 4], [1, 5, 2, 3, 4], {"period": 3})
    same(got["up"], [100, 100, 200 / 3, 100 / 3, 0])
    same(got["down"], [100, 200 / 3, 100 / 3, 0, 100 / 3])
    for period in (1, 5, 25):
        for line in vm.aroon(ohlcv["highs"], ohlcv["lows"], [period]).values():
            assert line.min() >= 0 and line.max() <= 100


def test_parabolic_sar_acceleration_never_exceeds_its_maximum():
    highs = np.arange(40.0) + 10
    got = vm.parabolic_sar(highs, highs - 1, highs - 0.5, {"max": 0.2})
    stop = got["psar_result"]
    assert got["trends"][0] == -1 and (got["trends"][1:] == 1).all()
    # Rising highs are each a new extreme: the stop closes a growing share of the gap.
    factor = (stop[3:] - stop[2:-1]) / (highs[2:-1] - stop[2:-1])
    assert factor.max() == pytest.approx(0.2) and (factor <= 0.2 + 1e-12).all()
    one = vm.parabolic_sar([2], [1], [1])
    same(one["trends"], [-1])
    same(one["psar_result"], [2])


@pytest.mark.parametrize("at", [5, 1500])
@pytest.mark.parametrize("zero_low", [False, True], ids=["block", "per-bar"])
def test_parabolic_sar_infinite_stop_reaches_python_as_nan(at, zero_low):
    n = 3000
    highs = np.linspace(100, 200, n) + np.sin(np.arange(n)) * 5
    lows, closes = highs - 2, highs - 1
    highs[at] = np.inf
    if zero_low:  # a zero low sends its block down the bar-by-bar rules
        lows[at - 3] = 0.0
    stop = vm.parabolic_sar(highs, lows, closes)["psar_result"]
    assert not np.isinf(stop).any() and np.isnan(stop).any()


def sar_by_the_rules(h, l, c, step=0.02, top=0.2):
    fmax = lambda x, y: y if math.isnan(x) else x if math.isnan(y) else (x if x > y else y)
    fmin = lambda x, y: y if math.isnan(x) else x if math.isnan(y) else (x if x < y else y)
    stops, trends = [h[0]], [-1]
    ep, af = l[0], min(step, top)
    for i in range(1, len(h)):
        stop = stops[-1] - (stops[-1] - ep) * af
        if trends[-1] < 0:
            stop = fmax(h[i - 1], stop)
            stop = fmax(h[i - 2], stop) if i >= 2 else stop
            stop = ep if h[i] >= stop else stop
        else:
            stop = fmin(l[i - 1], stop)
            stop = fmin(l[i - 2], stop) if i >= 2 else stop
            stop = ep if l[i] <= stop else stop
        trend = -1 if stop > c[i] else 1
        next_ep = fmin(l[i], ep) if trend < 0 else fmax(h[i], ep)
        if trend != trends[-1]:
            af = min(step, top)
        elif not next_ep == ep and top > af:
            af = min(af + step, top)
        ep = next_ep
        stops.append(stop)
        trends.append(trend)
    return stops, trends


@pytest.mark.parametrize("odd, config", [
    (None, {}), ("nan high", {}), ("zero low", {}), ("nan close", {}),
    # bars of huge magnitudes, and accelerations above 1, which throw the
    # stop past the extreme point
    ("huge range", {}), (None, {"step": 0.3, "max": 1.9}),
])
def test_parabolic_sar_follows_its_rules_through_odd_bars(odd, config):
    rng = np.random.default_rng(3)
    n = 5000
    c = 100 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    h, l = c * (1 + rng.random(n) / 100), c * (1 - rng.random(n) / 100)
    for at in (1500, 1501, 3333):
        if odd == "nan high":
            h[at] = np.nan
        elif odd == "zero low":
            l[at] = 0.0
        elif odd == "nan close":
            c[at] = np.nan
        elif odd == "huge range":
            h[at], l[at] = 1.7e308, -1.7e308
    stops, trends = sar_by_the_rules(h.tolist(), l.tolist(), c.tolist(), config.get("step", 0.02), config.get("max", 0.2))
    got = vm.parabolic_sar(h, l, c, config)
    same(got["psar_result"], [math.nan if math.isinf(x) else x for x in stops])
    same(got["trends"], trends)


@pytest.mark.parametrize("n, spikes", [(30000, ()), (30000, (9000, 20050, 29990)), (6000, (1500, 4500, 5990))],
                         ids=["plain", "spikes", "serial spikes"])
def test_kama_equals_fresh_window_arithmetic_on_long_series(n, spikes):
    # 6000 bars: one chain, run beside the constants
    period, fast, slow = 10, 2, 30
    rng = np.random.default_rng(11)
    v = 1e5 + np.cumsum(rng.normal(0, 1, n))
    for at in spikes:  # a move a million times the others enters and leaves the window
        v[at] += 1e6
    moves = np.abs(np.diff(v, prepend=np.nan))
    fast_sc, slow_sc = 2 / (fast + 1), 2 / (slow + 1)
    want = np.full(len(v), np.nan)
    y = v[1:period + 1].sum() / period
    want[period] = y
    for i in range(period + 1, len(v)):
        path = moves[i - period + 1:i + 1].sum()
        er = abs(v[i] - v[i - period]) / path if path > 0 else 0.0
        y = y + (er * (fast_sc - slow_sc) + slow_sc) ** 2 * (v[i] - y)
        want[i] = y
    got = vm.kama(v, {"period": period, "fast": fast, "slow": slow})
    assert np.isnan(got[:period]).all()
    assert np.max(np.abs(got[period:] - want[period:])) <= 1e-12 * np.max(np.abs(v))


def test_vortex_has_no_movement_at_the_first_bar():
    got = vm.vortex([2, 3], [1, 2], [1.5, 2.5])
    same(got["plus"], [0, 0.8])
    same(got["minus"], [0, 0])
    same(vm.vortex([2, 3], [1, 2], [1.5, 2.5], 0)["plus"], [0, 0])


def test_super_trend_warm_up_is_zero():
    got = vm.super_trend([10, 11, 12], [8, 9, 10], [9, 10, 11], 3)
    same(got["super_trend"], [0, 0, 17])
    same(got["direction"], [0, 0, -1])
    assert all(not s.any() for s in vm.super_trend([1], [1], [1]).values())


def test_random_index():
    rising = np.arange(1.0, 6.0)
    got = vm.random_index(rising, rising - 1, rising)
    same(got["k"], [NAN, NAN, 100, 100, 100])
    same(got["d"], [NAN] * 4 + [100])
    same(got["j"], [NAN] * 4 + [100])
    flat = vm.random_index([2, 2, 2], [2, 2, 2], [2, 2, 2], 9, 1, 1)
    same(flat["k"], [0, 0, 0])
    assert np.isnan(vm.random_index([1, 2], [1, 2], [1, 2], 0, 0)["d"]).all()


@pytest.mark.parametrize("name, high, low, close, want", [
    ("pivot_points", 12, 8, 10, dict(pivot=10, r1=12, r2=14, r3=16, s1=8, s2=6, s3=4)),
    ("fibonacci_pivot_points", 12, 8, 10, dict(pivot=10, r1=11.528, r2=12.472, r3=14, r4=16.472, r5=20.472,
                                               s1=8.472, s2=7.528, s3=6, s4=3.528, s5=-0.472)),
    ("camarilla_pivot_points", 150, 50, 100, dict(pivot=100, r1=109.16, r2=118.3, r3=127.5, s1=90.84, s2=81.7,
                                                  s3=72.5)),
    ("camarilla_pivot_points", 5, 5, 4, dict(pivot=4, r1=4, r2=4, r3=4, s1=4, s2=4, s3=4)),
])
def test_pivot_levels(name, high, low, close, want):
    got = call(name, high, low, close)
    assert list(got) == list(want)
    assert all(type(v) is float for v in got.values())
    assert got == pytest.approx(want)
    assert all(v is None for v in call(name, high, low, NAN).values())


NEUTRAL = dict(change=0.0, confidence=0.3, intensity=0.5, regime="sideways-medium", trend="sideways",
               volatility="medium")


@pytest.mark.parametrize("closes, trailing, want", [
    (range(100, 110), None, dict(change=0.09, confidence=0.8, intensity=0.9 / 2.9, regime="bullish-medium",
                                 trend="bullish", volatility="medium")),
    ([50.0] * 12, None, dict(change=0.0, confidence=1.0, intensity=0.0, regime="sideways-low", trend="sideways",
                             volatility="low")),
    (range(100, 109), 5, NEUTRAL),
    (range(100, 130), 1, NEUTRAL),
    ([0.0] + list(range(1, 21)), None, dict(change=None, confidence=1.0, intensity=None, regime="bearish-high",
                                            trend="bearish", volatility="high")),
])
def test_classify_market_trend(closes, trailing, want):
    got = vm.classify_market_trend(bars(closes), trailing)
    assert list(got) == list(want)
    assert got == pytest.approx(want)


def test_classify_market_trend_reads_bars_by_position():
    rows = [[None, 1, 2, 0.5, c, None] for c in range(100, 112)]
    assert vm.classify_market_trend(rows) == vm.classify_market_trend(bars(range(100, 112)))
    whole = vm.classify_market_trend(bars([100, 103, 101, 104, 99, 98, 105, 110, 107, 111, 109]), 11)
    assert whole["volatility"] == "medium" and whole["intensity"] == pytest.approx(0.9 / 2.9)


def test_inputs_of_any_numeric_kind(ohlcv):
    c = ohlcv["closes"]
    same(vm.sma(c.astype(np.int64), 3), vm.sma(np.trunc(c), 3))
    same(vm.sma(list(c[:5]), None), vm.sma(c[:5]))
    assert vm.pivot_points(12, 8, 10) == vm.pivot_points(12.0, np.float64(8), 10)


def walk_then(rest, seed, walk=300, more=80):
    """Bars of a random walk with a spread, then `more` bars without one whose
    closes `rest` gives from the walk's last close."""
    rng = np.random.default_rng(seed)
    c = 100 + np.cumsum(rng.standard_normal(walk))
    spread = np.concatenate([rng.uniform(0.1, 1.0, walk), np.zeros(more)])
    volumes = rng.uniform(1e3, 5e3, walk + more)
    closes = np.concatenate([c, rest(c[-1], rng, more)])
    return closes + spread, closes - spread, closes, volumes


def with_nan(values):
    """The values with a NaN early in the walk (a series counted apart)."""
    out = np.array(values)
    out[40] = NAN
    return out


FAR = 1e125  # beyond the range of the bands' sliding update


# Each case: the windowed computation, a period, the bars its value at a bar
# spans (beyond the period where a bar reads the one before it), and its value
# on a window of bars that do not move (a function of their close, or a
# number). The flat level has no exact sum of a window, and the walk before it
# leaves rounding in running sums.
FLAT_WINDOWS = [
    (name, p, span, want, run)
    for p in (5, 14)
    for name, span, want, run in [
        ("cci", p, 0.0, lambda h, l, c, v, p: vm.cci(h, l, c, {"period": p})),
        ("cci after a NaN", p, 0.0, lambda h, l, c, v, p: vm.cci(h, l, with_nan(c), {"period": p})),
        ("sma", p, lambda level: level, lambda h, l, c, v, p: vm.sma(c, p)),
        ("sma after a NaN", p, lambda level: level, lambda h, l, c, v, p: vm.sma(with_nan(c), p)),
        ("bb upper", p, lambda level: level, lambda h, l, c, v, p: vm.bb(c, {"period": p})["upper"]),
        ("bb middle", p, lambda level: level, lambda h, l, c, v, p: vm.bb(c, {"period": p})["middle"]),
        ("bb lower", p, lambda level: level, lambda h, l, c, v, p: vm.bb(c, {"period": p})["lower"]),
        ("bb middle far from 0", p, lambda level: level * FAR,
         lambda h, l, c, v, p: vm.bb(c * FAR, {"period": p})["middle"]),
        ("bb upper far from 0", p, lambda level: level * FAR,
         lambda h, l, c, v, p: vm.bb(c * FAR, {"period": p})["upper"]),
        ("bbw", p, 0.0, lambda h, l, c, v, p: vm.bbw(vm.bb(c, {"period": p}), p)["width"]),
        ("mstd", p, 0.0, lambda h, l, c, v, p: vm.mstd(c, {"period": p})),
        ("variance", p, 0.0, lambda h, l, c, v, p: vm.variance(c, {"period": p})),
        ("dev", p, 0.0, lambda h, l, c, v, p: vm.dev(c, {"period": p})),
        ("z_score", p, 0.0, lambda h, l, c, v, p: vm.z_score(c, {"period": p})),
        ("correlation", p, 0.0, lambda h, l, c, v, p: vm.correlation(c, v, {"period": p})),
        ("projection_oscillator", p + 1, 0.0, lambda h, l, c, v, p: vm.po(h, l, c, p, 3)["po_result"]),
        ("williams_r", p, 0.0, lambda h, l, c, v, p: vm.williams_r(h, l, c, {"period": p})),
        ("stochastic %K", p, NAN, lambda h, l, c, v, p: vm.stochastic_oscillator(h, l, c, {"k_period": p})["k"]),
        ("random_index k", p + 2, 0.0, lambda h, l, c, v, p: vm.random_index(h, l, c, p, 3, 3)["k"]),
        ("random_index j", p + 4, 0.0, lambda h, l, c, v, p: vm.random_index(h, l, c, p, 3, 3)["j"]),
        ("ultimate_oscillator", 2 * p + 1, 0.0,
         lambda h, l, c, v, p: vm.ultimate_oscillator(h, l, c, {"period1": p // 2, "period2": p, "period3": 2 * p})),
        ("vortex", p + 1, 0.0, lambda h, l, c, v, p: vm.vortex(h, l, c, p)["plus"]),
        ("kaufman_efficiency_ratio", p + 1, 0.0, lambda h, l, c, v, p: vm.kaufman_efficiency_ratio(c, p)),
        ("mfi", p + 1, 100.0, lambda h, l, c, v, p: vm.mfi(h, l, c, v, {"period": p})),
        ("chaikin_money_flow", p, 0.0, lambda h, l, c, v, p: vm.chaikin_money_flow(h, l, c, v, p)),
    ]
]


@pytest.mark.parametrize("name, period, span, want, run", FLAT_WINDOWS,
                         ids=[f"{case[0]}-{case[1]}" for case in FLAT_WINDOWS])
def test_a_flat_window_after_a_moving_stretch_has_the_flat_window_value(name, period, span, want, run):
    walk, seed = 300, 3
    bars = walk_then(lambda last, rng, more: np.full(more, round(last, 2)), seed, walk)
    got = run(*bars, period)
    fully_flat = got[walk + span - 1:]
    expected = want(bars[2][-1]) if callable(want) else want
    np.testing.assert_array_equal(fully_flat, np.full(len(fully_flat), expected))
    # the walk's windows owe nothing to what follows them
    moving_on = walk_then(lambda last, rng, more: last + np.cumsum(rng.standard_normal(more)), seed, walk)
    np.testing.assert_array_equal(got[:walk], run(*moving_on, period)[:walk])


def walk_with_a_flat_window(period, end, n, seed=5):
    """A walk of n closes with one run of exactly `period` equal closes, so one
    flat window, ending at bar `end`."""
    closes = 100 + np.cumsum(np.random.default_rng(seed).standard_normal(n))
    closes[end + 1 - period:end + 1] = round(closes[end + 1 - period], 2)
    return closes


# A value that repeats the one before it is looked for at a few bars only, in
# blocks of bars: the one flat window of a series, ending at any offset to
# those bars or across a block, keeps its value.
SINGLE_FLAT_WINDOWS = [
    (name, p, want, run)
    for p in (3, 4, 20, 65)
    for name, want, run in [
        ("sma", lambda level: level, lambda c, p: vm.sma(c, p)),
        ("bb upper", lambda level: level, lambda c, p: vm.bb(c, {"period": p})["upper"]),
        ("bb middle", lambda level: level, lambda c, p: vm.bb(c, {"period": p})["middle"]),
        ("bb lower", lambda level: level, lambda c, p: vm.bb(c, {"period": p})["lower"]),
        ("cci", lambda level: 0.0, lambda c, p: vm.cci(c, c, c, {"period": p})),
    ]
]


@pytest.mark.parametrize("name, period, want, run", SINGLE_FLAT_WINDOWS,
                         ids=[f"{case[0]}-{case[1]}" for case in SINGLE_FLAT_WINDOWS])
def test_a_single_flat_window_anywhere_has_the_flat_window_value(name, period, want, run):
    across = [(block + period // 2, 9000) for block in (2048, period - 1 + 4096)]
    for end, n in [(300 + offset, 600) for offset in range(64)] + across:
        closes = walk_with_a_flat_window(period, end, n)
        assert run(closes, period)[end] == want(closes[end]), end
