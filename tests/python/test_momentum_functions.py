import math
import os

import numpy as np
import pytest

import velmoric

try:
    import talib
except ImportError:
    talib = None

NAN = math.nan
HLCV = ("highs", "lows", "closes", "volumes")
HLC = ("highs", "lows", "closes")
HL = ("highs", "lows")
C = ("closes",)


def assert_same(got, want):
    if isinstance(want, dict):
        assert list(got) == list(want)
        for key in want:
            assert_same(got[key], want[key])
    else:
        np.testing.assert_array_equal(np.asarray(got), np.asarray(want))


def raises(message, fn, *args, exc=ValueError):
    with pytest.raises(exc) as info:
        fn(*args)
    assert str(info.value) == message
    return info.value


@pytest.fixture
def bars(ohlcv):
    return [ohlcv[k] for k in HLCV]


# ---- the shared body road, shown on the Chaikin oscillator ----

@pytest.mark.parametrize("config", [None, {}, {"fast_period": None}, [None, None], {"fastPeriod": 3, "slowPeriod": 10},
                                    [3, 10], (3, 10), {"fast_period": math.nan}])
def test_config_forms_that_mean_the_defaults(bars, config):
    want = velmoric.chaikin_oscillator(*bars)
    assert_same(velmoric.chaikin_oscillator(*bars, config), want)
    assert_same(velmoric.chaikin_oscillator(*bars, config=config), want)


def test_snake_and_camel_keys_name_one_field_and_snake_wins(bars):
    want = velmoric.chaikin_oscillator(*bars, {"fastPeriod": 4, "slowPeriod": 12})
    assert not np.allclose(want["cmo_result"][11:], velmoric.chaikin_oscillator(*bars)["cmo_result"][11:])
    for config in ({"fast_period": 4, "slow_period": 12}, {"fast_period": 4, "slowPeriod": 12}, [4, 12],
                   {"fast_period": 4, "fastPeriod": 6, "slow_period": 12}):
        assert_same(velmoric.chaikin_oscillator(*bars, config), want)


@pytest.mark.parametrize("config, message", [
    ({"fast_period": 0}, "fast_period must be greater than zero"),
    ({"fastPeriod": 0}, "fast_period must be greater than zero"),
    ({"slowPeriod": 0, "fastPeriod": 0}, "fast_period must be greater than zero"),
    # the zero check runs before the reader, and on the array form after it
    ({"slow_period": 0, "bogus": 1}, "slow_period must be greater than zero"),
    ([3, 0], "slow_period must be greater than zero"),
    ([0, 0, 1], "invalid config: invalid length 3, expected fewer elements in array"),
    ({"fastPeriod": 0.0}, "invalid config: invalid type: floating point `0.0`, expected u32"),
    ({"fastPeriod": 14.0}, "invalid config: invalid type: floating point `14.0`, expected u32"),
    ({"fastPeriod": -1}, "invalid config: invalid value: integer `-1`, expected u32"),
    ({"fastPeriod": 4294967296}, "invalid config: invalid value: integer `4294967296`, expected u32"),
    ({"fastPeriod": "3"}, 'invalid config: invalid type: string "3", expected u32'),
    ({"fastPeriod": True}, "invalid config: invalid type: boolean `true`, expected u32"),
    ({"fastPeriod": [3]}, "invalid config: invalid type: sequence, expected u32"),
    ({"fastPeriod": {}}, "invalid config: invalid type: map, expected u32"),
    ({"bogus": 1}, "invalid config: unknown field `bogus`, expected `fastPeriod` or `slowPeriod`"),
    ({"Fast_period": 1}, "invalid config: unknown field `FastPeriod`, expected `fastPeriod` or `slowPeriod`"),
    ([], "invalid config: invalid length 0, expected struct ChaikinOscillatorConfig with 2 elements"),
    ([3], "invalid config: invalid length 1, expected struct ChaikinOscillatorConfig with 2 elements"),
    (5, "invalid config: invalid type: integer `5`, expected struct ChaikinOscillatorConfig"),
    (1.5, "invalid config: invalid type: floating point `1.5`, expected struct ChaikinOscillatorConfig"),
    (True, "invalid config: invalid type: boolean `true`, expected struct ChaikinOscillatorConfig"),
    ("x", 'invalid config: invalid type: string "x", expected struct ChaikinOscillatorConfig'),
    (math.nan, "invalid config: invalid type: null, expected struct ChaikinOscillatorConfig"),
])
def test_config_refusals(bars, config, message):
    raises(message, velmoric.chaikin_oscillator, *bars, config)


@pytest.mark.parametrize("arrays, config, exc, message, note", [
    # array intake first, in parameter order, before the configuration
    ((object(), object(), [1], [1]), {1: 2}, TypeError, None, "highs"),
    (([1], "abc", [1], [1]), {1: 2}, ValueError, "could not convert string to float: 'abc'", "lows"),
    # conversion of the configuration before the lengths
    (([], [], [], []), {1: 2}, ValueError, "dict keys must be strings", "config"),
    (([1], [1], [1], [1]), {"a": object()}, ValueError,
     "unsupported Python object; expected a JSON-compatible value", "config"),
    # lengths before the zero check and the reader
    (([], [], [], []), {"fastPeriod": 0}, ValueError, "highs must not be empty", None),
    (([1, 2], [1], [1, 2], [1, 2]), {"bogus": 1}, ValueError, "lows has length 1, expected 2", None),
    (([1, 2], [1, 2], [1, 2, 3], [1, 2]), {"fastPeriod": 0}, ValueError, "closings has length 3, expected 2", None),
    (([1, 2], [1, 2], [1, 2], []), [0], ValueError, "volumes must not be empty", None),
])
def test_error_order(arrays, config, exc, message, note):
    with pytest.raises(exc) as info:
        velmoric.chaikin_oscillator(*arrays, config)
    if message is not None:
        assert str(info.value) == message
    assert getattr(info.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)


def test_binding_errors_name_the_function_called(bars):
    raises("cmo() missing 4 required positional arguments: 'highs', 'lows', 'closings', and 'volumes'",
           velmoric.cmo, exc=TypeError)
    raises("chaikin_oscillator() takes from 4 to 5 positional arguments but 6 were given",
           velmoric.chaikin_oscillator, *bars, None, 1, exc=TypeError)
    with pytest.raises(TypeError, match="unexpected keyword argument 'period'"):
        velmoric.cmo(*bars, period=3)


def test_inputs_of_any_stride_and_kind_are_read_and_left_alone(bars):
    want = velmoric.chaikin_oscillator(*bars)
    wide = [np.repeat(b, 2) for b in bars]
    before = [w.copy() for w in wide]
    assert_same(velmoric.chaikin_oscillator(*(w[::2] for w in wide)), want)
    assert_same(velmoric.chaikin_oscillator(*(b.tolist() for b in bars)), want)
    for w, b in zip(wide, before):
        np.testing.assert_array_equal(w, b)


# ---- each function: warm-up, values, keys ----

WARMUPS = [
    ("awesome_oscillator", HL, None, None, 33),
    ("awesome_oscillator", HL, {"fastPeriod": 40}, None, 39),
    ("chaikin_oscillator", HLCV, None, "ad_result", 0),
    ("chaikin_oscillator", HLCV, None, "cmo_result", 9),
    ("kst", C, None, "kst", 44),
    ("kst", C, None, "signal", 52),
    ("macd", C, None, "macd", 25),
    ("macd", C, None, "signal", 33),
    ("macd", C, None, "histogram", 33),
    ("percentage_price_oscillator", C, None, "ppo_result", 25),
    ("percentage_price_oscillator", C, None, "signal", 33),
    ("percentage_price_oscillator", C, None, "histogram", 33),
    ("percentage_volume_oscillator", ("volumes",), None, "pvo_result", 25),
    ("percentage_volume_oscillator", ("volumes",), None, "signal_period", 33),
    ("percentage_volume_oscillator", ("volumes",), None, "histogram", 33),
    ("momentum_index", C, None, None, 13),
    ("qstick", ("opens", "closes"), None, None, 13),
    ("rsi", C, None, None, 14),
    ("rsi", C, [5], None, 5),
    ("stochastic_oscillator", HLC, None, "k", 13),
    ("stochastic_oscillator", HLC, None, "d", 15),
    ("stochastic_oscillator", HLC, {"k_period": 5}, "d", 6),
    ("ultimate_oscillator", HLC, None, None, 27),
    ("williams_r", HLC, None, None, 0),
    ("larsson", HL, None, "v1", 14),
    ("larsson", HL, None, "v2", 28),
    ("revin_momentum_oscillator", HLC, None, "duration", 19),
    ("revin_momentum_oscillator", HLC, None, "price_move", 19),
    ("revin_momentum_oscillator", HLC, None, "level", 19),
    ("revin_momentum_oscillator", HLC, None, "combined", 19),
    ("revin_momentum_oscillator", HLC, None, "separation", 29),
]


@pytest.mark.parametrize("name, arrays, config, key, first", WARMUPS)
def test_warmup(ohlcv, name, arrays, config, key, first):
    args = [ohlcv[k] for k in arrays] + ([] if name == "larsson" else [config])
    out = getattr(velmoric, name)(*args)
    series = out[key] if key else out
    assert series.dtype == np.float64 and series.shape == (300,)
    assert np.isnan(series[:first]).all()
    assert np.isfinite(series[first:]).all()


RMO_CLOSES = [1.0, 3.0, 2.0, 2.0, 1.0, 1.0]
RMO_BARS = ([c + 1 for c in RMO_CLOSES], [c - 1 for c in RMO_CLOSES], RMO_CLOSES)
RMO_CONFIG = {"period": 2, "fast_period": 1, "slowPeriod": 2, "rsi_period": 2}
# baseline 2, 2, 2, 4/3, 10/9 from bar 1; average true range 2.5, 2.25, 2.125, 2.0625, 2.03125
RMO_MOVE = [NAN, 4, 0, 0, -10 / 3 / 2.0625, -10 / 9 / 2.03125]

VALUES = [
    ("rsi", ([1, 2, 1, 2],), [2], None, [NAN, NAN, 50, 75]),
    ("rsi", ([1, 2, 3],), [2], None, [NAN, NAN, 99.00990099009901]),
    ("rsi", ([1, 2, 3, 4],), {"period": 1}, None, [NAN] * 4),
    ("williams_r", ([3, 4], [1, 2], [2, 3]), {"period": 2}, None, [-50, -100 / 3]),
    ("stochastic_oscillator", ([3, 4, 5], [1, 2, 3], [2, 4, 3]), {"k_period": 2, "dPeriod": 2}, "k",
     [NAN, 100, 100 / 3]),
    ("stochastic_oscillator", ([3, 4, 5], [1, 2, 3], [2, 4, 3]), {"k_period": 2, "dPeriod": 2}, "d",
     [NAN, NAN, 200 / 3]),
    ("stochastic_oscillator", ([2, 2, 2], [2, 2, 2], [2, 2, 2]), [2, 1], "k", [NAN] * 3),
    ("ultimate_oscillator", ([3, 5], [1, 3], [2, 4]), [1, 1, 1], None, [50, 200 / 3]),
    ("awesome_oscillator", ([1.5, 2.5, 4.5], [0.5, 1.5, 3.5]), [1, 2], None, [NAN, 0.5, 1.0]),
    ("kst", ([1, 2, 4],), [1] * 9, "kst", [NAN, 400, 400]),
    ("kst", ([1, 0, 2, 3, 4],), [1] * 9, "kst", [NAN, -400, NAN, 200, 400 / 3]),
    ("macd", ([1, 2, 3],), [1, 2, 1], "macd", [NAN, 0.5, 0.5]),
    ("macd", ([1, 2, 3],), [1, 2, 1], "histogram", [NAN, 0, 0]),
    ("percentage_price_oscillator", ([1, 2, 3],), [1, 2, 1], "ppo_result", [NAN, 100 / 3, 20]),
    ("percentage_price_oscillator", ([1, 2, 3],), [1, 2, 2], "signal", [NAN, NAN, (100 / 3 + 20) / 2]),
    ("percentage_volume_oscillator", ([1, 2, 3],), [1, 2, 1], "pvo_result", [NAN, 100 / 3, 20]),
    ("momentum_index", ([1, 2, 4, 7, 11],), {"period": 3}, None, [NAN, NAN, 3, 5, 7]),
    ("momentum_index", ([1, 2, 4],), [1], None, [0, 0, 0]),
    ("momentum_index", ([1, 2, 4, 7, NAN, 16, 22],), [3], None, [NAN, NAN, 3, 5, NAN, 9, NAN]),
    ("price_rate_of_change", ([100, 50, 200, 150],), None, None, [0, 0, 0, 50]),
    ("price_rate_of_change", ([2, 4, 1],), [1], None, [0, 100, -75]),
    ("price_rate_of_change", ([-100, -150, -75],), [1], None, [0, 50, -50]),
    ("price_rate_of_change", ([0, 5, 0, 0, -5],), {"period": 1}, None, [0, math.inf, -100, NAN, -math.inf]),
    ("price_rate_of_change", ([7],), {"period": None}, None, [0]),
    ("qstick", ([1, 2, 3, 4], [2, 4, 6, 8]), {"period": 2}, None, [NAN, 1.5, 2.5, 3.5]),
    ("chaikin_oscillator", ([3, 3, 3], [1, 1, 1], [3, 1, 2], [10, 10, 10]), [1, 2], "ad_result", [10, 0, 0]),
    ("chaikin_oscillator", ([3, 3, 3], [1, 1, 1], [3, 1, 2], [10, 10, 10]), [1, 2], "cmo_result",
     [NAN, -5, -5 / 3]),
    ("chaikin_oscillator", ([3, 2, 3], [1, 2, 1], [3, 1, 2], [10, 10, 10]), [1, 2], "ad_result", [10, 10, 10]),
    ("ichimoku_cloud", ([2, 4, 6], [0, 2, 4], [1, 3, 5]), [1, 2, 1, 1], "tenkan", [1, 3, 5]),
    ("ichimoku_cloud", ([2, 4, 6], [0, 2, 4], [1, 3, 5]), [1, 2, 1, 1], "kijun", [0, 2, 4]),
    ("ichimoku_cloud", ([2, 4, 6], [0, 2, 4], [1, 3, 5]), [1, 2, 1, 1], "ssa", [0, 0, 0, 2.5, 4.5]),
    ("ichimoku_cloud", ([2, 4, 6], [0, 2, 4], [1, 3, 5]), [1, 2, 1, 1], "ssb", [0, 0, 1, 3, 5]),
    ("ichimoku_cloud", ([2, 4, 6], [0, 2, 4], [1, 3, 5]), [1, 2, 1, 1], "lagging_span", [3, 5, 0]),
    ("ichimoku_cloud", ([2, NAN, 6], [0, 2, 4], [1, 3, 5]), [2, 2, 1, 1], "tenkan", [0, 1, 4]),
    # crossings and the duration scale of 2 x period bars
    ("revin_momentum_oscillator", RMO_BARS, RMO_CONFIG, "duration", [NAN, 0, 0, 0, -0.0, -25]),
    ("revin_momentum_oscillator", RMO_BARS, RMO_CONFIG, "price_move", RMO_MOVE),
    ("revin_momentum_oscillator", RMO_BARS, RMO_CONFIG, "separation", RMO_MOVE),
    ("revin_momentum_oscillator", RMO_BARS, RMO_CONFIG, "level", [NAN, NAN, 100 / 3, 100 / 3, -300 / 7, -300 / 7]),
    ("revin_momentum_oscillator", RMO_BARS, RMO_CONFIG, "combined",
     [NAN, 8 / 3, 25 / 3, 25 / 3, (2 * RMO_MOVE[4] - 300 / 7) / 4, (-25 + 2 * RMO_MOVE[5] - 300 / 7) / 4]),
]


@pytest.mark.parametrize("name, arrays, config, key, want", VALUES)
def test_values(name, arrays, config, key, want):
    out = getattr(velmoric, name)(*arrays, config)
    got, want = out[key] if key else out, np.asarray(want, dtype=float)
    assert got.dtype == np.float64
    np.testing.assert_allclose(got, want, rtol=1e-12, atol=1e-12)
    zero = want == 0
    np.testing.assert_array_equal(np.signbit(got[zero]), np.signbit(want[zero]))


def test_revin_combined_averages_the_scores_it_has():
    out = velmoric.revin_momentum_oscillator(*RMO_BARS, RMO_CONFIG)
    parts = np.array([out[k] for k in ("duration", "price_move", "separation", "level")])
    np.testing.assert_allclose(out["combined"][1:], np.nanmean(parts[:, 1:], axis=0), rtol=1e-12)
    # without an RSI the combined score averages the other three
    no_level = velmoric.revin_momentum_oscillator(*RMO_BARS, dict(RMO_CONFIG, rsi_period=1))
    assert np.isnan(no_level["level"]).all()
    np.testing.assert_allclose(no_level["combined"][1:], np.nanmean(parts[:3, 1:], axis=0), rtol=1e-12)


def test_revin_duration_saturates_after_twice_the_period():
    closes = np.concatenate([np.full(30, 10.0), 10.0 + np.arange(1, 71)])
    out = velmoric.revin_momentum_oscillator(closes + 0.5, closes - 0.5, closes, {"period": 10})
    duration = out["duration"]
    assert (duration[9:30] == 0).all()
    cross = 30
    np.testing.assert_allclose(duration[cross:cross + 21], np.arange(21) * 5.0)
    assert (duration[cross + 20:] == 100).all()
    flat = np.full(40, 5.0)
    flat_out = velmoric.rmo(flat, flat, flat, None)
    assert (flat_out["price_move"][19:] == 0).all() and (flat_out["separation"][29:] == 0).all()


def test_price_shapes_of_larsson():
    rising = np.arange(60.0) + 10
    up = velmoric.larsson(rising + 1, rising)
    assert list(up) == ["signal", "v1", "v2"]
    assert up["signal"] == ["P1"] * 60
    down = velmoric.larsson(rising[::-1] + 1, rising[::-1])
    assert down["signal"] == ["P1"] * 28 + ["P3"] * 32
    mixed = velmoric.larsson(np.r_[rising, rising[::-1]] + 1, np.r_[rising, rising[::-1]])
    assert "P2" in mixed["signal"]


def test_ichimoku_shapes_with_the_defaults(ohlcv):
    h, l, c = (ohlcv[k][:100] for k in HLC)
    out = velmoric.ichimoku_cloud(h, l, c)
    assert {k: len(v) for k, v in out.items()} == {"kijun": 100, "lagging_span": 100, "ssa": 126, "ssb": 126,
                                                   "tenkan": 100}
    for key, zeros in (("tenkan", 8), ("kijun", 25), ("ssa", 51), ("ssb", 77)):
        assert (out[key][:zeros] == 0).all() and (out[key][zeros:100] != 0).all()
    assert (out["lagging_span"][74:] == 0).all() and out["lagging_span"][0] == c[26]
    short = velmoric.ichimoku(h[:10], l[:10], c[:10])
    assert all((short[k] == 0).all() for k in ("kijun", "ssa", "ssb", "lagging_span")) and len(short["ssa"]) == 36
    shifted = velmoric.ichimoku_cloud(h, l, c, {"long": 1, "close": 99})
    assert shifted["lagging_span"][0] == c[99] and (shifted["lagging_span"][1:] == 0).all()


@pytest.mark.skipif(os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") > 64 << 30,
                    reason="the spans could be held")
def test_ichimoku_span_beyond_memory_is_a_memory_error(ohlcv):
    with pytest.raises(MemoryError):
        velmoric.ichimoku_cloud(*(ohlcv[k] for k in HLC), {"medium": 4294967295})


def test_special_cases_of_the_periods(ohlcv):
    h, l, c, v = (ohlcv[k] for k in HLCV)
    # swapped fast and slow periods negate the line
    for want, got, key, first in (
            (velmoric.macd(c), velmoric.macd(c, {"fastPeriod": 26, "slowPeriod": 12}), None, 0),
            (velmoric.chaikin_oscillator(h, l, c, v), velmoric.cmo(h, l, c, v, [10, 3]), "cmo_result", 9)):
        for k in ([key] if key else want):
            np.testing.assert_array_equal(got[k][first:], -want[k][first:])
    # stochastic periods of 0 take their defaults
    assert_same(velmoric.stochastic_oscillator(h, l, c, {"kPeriod": 0, "d_period": 0}),
                velmoric.stochastic_oscillator(h, l, c))
    # an oscillator over a slow average of exactly 0 is 0
    zeros = np.zeros(40)
    ppo = velmoric.percentage_price_oscillator(zeros)
    assert (ppo["ppo_result"][25:] == 0).all() and (ppo["signal"][33:] == 0).all()
    quiet = np.r_[np.zeros(30), np.arange(1.0, 31)]
    pvo = velmoric.pvo(quiet, {"fast_period": 26, "slow_period": 12})
    assert np.isnan(pvo["pvo_result"][:11]).all() and (pvo["pvo_result"][11:25] == 0).all()
    assert np.isnan(pvo["signal_period"][:19]).all() and np.isfinite(pvo["signal_period"][19:]).all()


def test_nan_prices_flow_or_are_refused(ohlcv):
    c = ohlcv["closes"][:60].copy()
    c[40] = NAN
    ppo = velmoric.percentage_price_oscillator(c)
    assert np.isfinite(ppo["ppo_result"][25:40]).all()
    assert all(np.isnan(ppo[k][40:]).all() for k in ppo)
    pvo = velmoric.pvo(np.abs(c))
    assert all(np.isnan(pvo[k][40:]).all() for k in pvo)
    raises("Input contains a non-finite value (NaN or Infinity)", velmoric.macd, c)
    raises("Period must be greater than 0, got 0", velmoric.macd, c, {"fastPeriod": 0})


# The check of a long series runs inside the averages' stretches: a bad close
# anywhere, the last included, is still refused.
@pytest.mark.parametrize("at", [5, 30, 12_345, 29_999])
@pytest.mark.parametrize("bad", [NAN, np.inf, -np.inf])
def test_macd_refuses_a_non_finite_close_anywhere(at, bad):
    c = 100.0 + np.sin(np.arange(30_000) / 7.0)
    c[at] = bad
    raises("Input contains a non-finite value (NaN or Infinity)", velmoric.macd, c)


@pytest.mark.parametrize("name, arrays, config, message", [
    ("awesome_oscillator", HL, {"fast_period": 0}, "Period must be greater than 0, got 0"),
    ("awesome_oscillator", HL, [5, 0], "Period must be greater than 0, got 0"),
    ("awesome_oscillator", HL, [5], "invalid config: invalid length 1, expected struct AwesomeOscillatorConfig "
                                    "with 2 elements"),
    ("kst", C, {"roc1Period": 0, "sma4Period": 0}, "roc1_period must be greater than zero"),
    ("kst", C, [10, 15, 20, 30, 10, 10, 10, 15, 0], "signal_period must be greater than zero"),
    ("kst", C, [10] * 8, "invalid config: invalid length 8, expected struct KSTConfig with 9 elements"),
    ("kst", C, {"period": 3}, "invalid config: unknown field `period`, expected one of `roc1Period`, `roc2Period`, "
                              "`roc3Period`, `roc4Period`, `sma1Period`, `sma2Period`, `sma3Period`, `sma4Period`, "
                              "`signalPeriod`"),
    ("macd", C, {"signal_period": 0}, "Period must be greater than 0, got 0"),
    ("macd", C, [12, 26], "invalid config: invalid length 2, expected struct MACDConfig with 3 elements"),
    ("percentage_price_oscillator", C, {"signal_period": 0}, "Period must be greater than 0, got 0"),
    ("percentage_price_oscillator", C, [12, 26, 0], "Period must be greater than 0, got 0"),
    ("percentage_price_oscillator", C, [12, 26], "invalid config: invalid length 2, expected struct "
                                                 "PercentagePriceOscillatorConfig with 3 elements"),
    ("pvo", ("volumes",), {"signalPeriod": 0}, "signal_period must be greater than zero"),
    ("pvo", ("volumes",), [12, 26, 0], "signal_period must be greater than zero"),
    ("pvo", ("volumes",), [12], "invalid config: invalid length 1, expected struct PercentageVolumeOscillatorConfig "
                                "with 3 elements"),
    ("momentum_index", C, {"period": 0}, "period must be greater than zero"),
    ("momentum_index", C, [0], "period must be greater than zero"),
    ("momentum_index", C, {"periods": 3}, "invalid config: unknown field `periods`, expected `period`"),
    ("momentum_index", C, [], "invalid config: invalid length 0, expected struct MomentumIndexConfig with 1 element"),
    ("price_rate_of_change", C, {"period": 0}, "Period must be greater than 0, got 0"),
    ("price_rate_of_change", C, [5, 1], "invalid config: invalid length 2, expected fewer elements in array"),
    ("price_rate_of_change", C, 3, "invalid config: invalid type: integer `3`, expected struct "
                                   "PriceRateOfChangeConfig"),
    ("qstick", ("opens", "closes"), [0], "period must be greater than zero"),
    ("qstick", ("opens", "closes"), "p", 'invalid config: invalid type: string "p", expected struct QstickConfig'),
    ("rsi", C, {"Period": 1}, "invalid config: unknown field `Period`, expected `period`"),
    ("rsi", C, {"per_iod": 1}, "invalid config: unknown field `perIod`, expected `period`"),
    ("rsi", C, [], "invalid config: invalid length 0, expected struct RSIConfig with 1 element"),
    ("stochastic_oscillator", HLC, [14], "invalid config: invalid length 1, expected struct StochConfig with 2 "
                                         "elements"),
    ("stochastic_oscillator", HLC, [14, 3, 1], "invalid config: invalid length 3, expected fewer elements in array"),
    ("ultimate_oscillator", HLC, {"period2": 0}, "period2 must be greater than zero"),
    ("uo", HLC, [7, 0, 28], "period2 must be greater than zero"),
    ("uo", HLC, {"period4": 1}, "invalid config: unknown field `period4`, expected one of `period1`, `period2`, "
                                "`period3`"),
    ("williams_r", HLC, {"period": 0}, "Period must be greater than 0, got 0"),
    ("williams_r", HLC, [], "invalid config: invalid length 0, expected struct WilliamsRConfig with 1 element"),
    ("ichimoku_cloud", HLC, {"short": 0, "long": 0}, "short must be greater than zero"),
    ("ichimoku", HLC, [9, 0, 52, 26], "medium must be greater than zero"),
    ("ichimoku", HLC, {"short": 0.0}, "invalid config: invalid type: floating point `0.0`, expected u32"),
    ("ichimoku", HLC, [9], "invalid config: invalid length 1, expected struct IchimokuCloudConfig with 4 elements"),
    ("revin_momentum_oscillator", HLC, {"fast_period": 0}, "Period must be greater than 0, got 0"),
    ("rmo", HLC, [20, 10, 30, 0], "Period must be greater than 0, got 0"),
    ("rmo", HLC, {"x": 1}, "invalid config: unknown field `x`, expected one of `period`, `fastPeriod`, `slowPeriod`, "
                           "`rsiPeriod`"),
    ("rmo", HLC, [20, 10, 30], "invalid config: invalid length 3, expected struct RevinMomentumOscillatorConfig with "
                               "4 elements"),
])
def test_function_refusals(ohlcv, name, arrays, config, message):
    raises(message, getattr(velmoric, name), *(ohlcv[k] for k in arrays), config)


@pytest.mark.parametrize("name, arrays, config, message", [
    ("rsi", ([],), {"period": 0}, "closings must not be empty"),
    ("qstick", ([], []), {"period": 0}, "opens must not be empty"),
    ("qstick", ([1, 2], [1]), None, "closes has length 1, expected 2"),
    ("kst", ([],), {"bogus": 0}, "prices must not be empty"),
    ("macd", ([],), None, "closes must not be empty"),
    ("pvo", ([],), None, "volumes must not be empty"),
    ("price_rate_of_change", ([],), {"period": 0}, "values must not be empty"),
    ("momentum_index", ([],), {"period": 0}, "prices must not be empty"),
    ("percentage_price_oscillator", ([],), None, "prices must not be empty"),
    ("awesome_oscillator", ([1, 2, 3], [1, 2]), None, "lows has length 2, expected 3"),
    ("awesome_oscillator", ([], [1]), None, "highs must not be empty"),
    ("stochastic_oscillator", ([1], [1], [1, 2]), None, "closes has length 2, expected 1"),
    ("ultimate_oscillator", ([1], [1], []), None, "closings must not be empty"),
    ("williams_r", ([1, 2], [1], [1, 2]), None, "lows has length 1, expected 2"),
    ("ichimoku_cloud", ([1, 2], [1, 2], [1]), {"short": 0}, "closings has length 1, expected 2"),
    ("larsson", ([1, 2], [1]), None, "lows has length 1, expected 2"),
    ("revin_momentum_oscillator", ([1, 2], [1, 2], [1]), {"period": 0}, "closes has length 1, expected 2"),
    ("revin_momentum_oscillator", ([1, 2], [1, NAN], [1, 2]), {"period": 0},
     "Input contains a non-finite value (NaN or Infinity)"),
    ("revin_momentum_oscillator", ([1, 2], [1, 2], [1, math.inf]), None,
     "Input contains a non-finite value (NaN or Infinity)"),
])
def test_input_refusals(name, arrays, config, message):
    fn = getattr(velmoric, name)
    raises(message, fn, *arrays, *([] if name == "larsson" else [config]))


def test_larsson_takes_no_config():
    with pytest.raises(TypeError, match="takes 2 positional arguments but 3 were given"):
        velmoric.larsson([1.0], [1.0], None)


@pytest.mark.parametrize("name, keys, arrays", [
    ("chaikin_oscillator", ["ad_result", "cmo_result"], HLCV),
    ("ichimoku_cloud", ["kijun", "lagging_span", "ssa", "ssb", "tenkan"], HLC),
    ("kst", ["kst", "signal"], C),
    ("macd", ["histogram", "macd", "signal"], C),
    ("percentage_price_oscillator", ["histogram", "ppo_result", "signal"], C),
    ("percentage_volume_oscillator", ["histogram", "pvo_result", "signal_period"], ("volumes",)),
    ("stochastic_oscillator", ["d", "k"], HLC),
    ("revin_momentum_oscillator", ["combined", "duration", "level", "price_move", "separation"], HLC),
])
def test_dict_keys_come_in_byte_order(ohlcv, name, keys, arrays):
    assert list(getattr(velmoric, name)(*(ohlcv[k] for k in arrays))) == keys


@pytest.mark.parametrize("alias, name, arrays, bad", [
    ("cmo", "chaikin_oscillator", HLCV, {"slow_period": 0}),
    ("ichimoku", "ichimoku_cloud", HLC, {"close": 0}),
    ("pvo", "percentage_volume_oscillator", ("volumes",), [1]),
    ("uo", "ultimate_oscillator", HLC, {"period3": 0}),
    ("rmo", "revin_momentum_oscillator", HLC, {"rsiPeriod": 0}),
])
def test_aliases_are_the_same_function(ohlcv, alias, name, arrays, bad):
    args = [ohlcv[k] for k in arrays]
    assert_same(getattr(velmoric, alias)(*args, None), getattr(velmoric, name)(*args))
    messages = []
    for fn in (alias, name):
        with pytest.raises(ValueError) as info:
            getattr(velmoric, fn)(*args, bad)
        messages.append(str(info.value))
    assert messages[0] == messages[1]


def test_rmo_requires_its_config(ohlcv):
    raises("rmo() missing 1 required positional argument: 'config'", velmoric.rmo,
           *(ohlcv[k] for k in HLC), exc=TypeError)


@pytest.mark.skipif(talib is None, reason="TA-Lib is not installed")
@pytest.mark.parametrize("name, arrays, config, key, reference, first", [
    ("rsi", C, None, None, lambda h, l, c, v: talib.RSI(c, 14), 14),
    ("ultimate_oscillator", HLC, None, None, lambda h, l, c, v: talib.ULTOSC(h, l, c, 7, 14, 28), 28),
    ("williams_r", HLC, None, None, lambda h, l, c, v: talib.WILLR(h, l, c, 14), 13),
    ("stochastic_oscillator", HLC, None, "k", lambda h, l, c, v: talib.STOCHF(h, l, c, 14, 3, 0)[0], 15),
    ("stochastic_oscillator", HLC, None, "d", lambda h, l, c, v: talib.STOCHF(h, l, c, 14, 3, 0)[1], 15),
    ("price_rate_of_change", C, [10], None, lambda h, l, c, v: talib.ROC(c, 10), 10),
    ("momentum_index", C, None, None, lambda h, l, c, v: talib.MOM(c, 13), 13),
    ("percentage_price_oscillator", C, None, "ppo_result", lambda h, l, c, v: talib.PPO(c, 12, 26, 1), 25),
    ("chaikin_oscillator", HLCV, None, "ad_result", lambda h, l, c, v: talib.AD(h, l, c, v), 0),
])
def test_agrees_with_talib(ohlcv, name, arrays, config, key, reference, first):
    out = getattr(velmoric, name)(*(ohlcv[k] for k in arrays), config)
    got = out[key] if key else out
    want = reference(*(ohlcv[k] for k in HLCV))
    np.testing.assert_allclose(got[first:], want[first:], rtol=1e-11, atol=1e-10)

