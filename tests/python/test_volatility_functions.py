import math

import numpy as np
import pytest

import velmoric as vm
from helpers import expect_error

NAN = float("nan")
INF = float("inf")
H3, L3, C3 = [10.0, 12, 11], [8.0, 9, 10], [9.0, 11, 10.5]
CONST = [10.0] * 6


def same(got, want):
    np.testing.assert_allclose(np.asarray(got, dtype=float), np.asarray(want, dtype=float), rtol=1e-12, atol=1e-12)


def call(name, *args, **kwargs):
    return getattr(vm, name)(*args, **kwargs)


def squeeze_bars(closes, spread=0.5):
    c = np.asarray(closes, dtype=float)
    return c + spread, c - spread, c


# Each case: function, positional arguments, the error class, its text (None:
# not checked) and the note naming the argument (None: no note).
ERRORS = [
    # binding
    ("tr", (H3, L3), TypeError, "tr() missing 1 required positional argument: 'closings'", None),
    ("true_range", (H3, L3), TypeError, "true_range() missing 1 required positional argument: 'closings'", None),
    ("rwp", (H3, L3, C3), TypeError, "rwp() missing 1 required positional argument: 'config'", None),
    ("ttm_squeeze", (H3, L3, C3), TypeError, None, None),
    ("max_drawdown", ([1, 2],), TypeError, "max_drawdown() missing 1 required positional argument: 'period'", None),
    # conversions come first, in parameter order, each with its note
    ("ab", ([], [], [], 2.0), TypeError, None, "period"),
    ("ab", (H3, L3, C3, -1), OverflowError, None, "period"),
    ("ab", (H3, L3, C3, 4294967296), OverflowError, "out of range integral type conversion attempted", "period"),
    ("ab", (H3, L3, C3, None, "x"), TypeError, None, "multiplier"),
    ("po", ([], [], [], 1, 2.5), TypeError, None, "smooth"),
    ("max_drawdown", ([1, 2], None), TypeError, None, "period"),
    ("annualized_volatility", ([1, 2], -1), OverflowError, None, "periods"),
    ("ttm_squeeze", ([], [], [], None, "x", None), TypeError, None, "bb_std_dev"),
    ("atr", ([], [], [], {1: 2}), ValueError, "dict keys must be strings", "config"),
    ("dev", ([], {"period": object()}), ValueError, "unsupported Python object; expected a JSON-compatible value",
     "config"),
    # then the series, then the configuration, then the computation
    ("ab", ([], [], [], 0), ValueError, "highs must not be empty", None),
    ("ab", (H3, L3[:2], C3), ValueError, "lows has length 2, expected 3", None),
    ("kc", (H3, L3, C3[:2]), ValueError, "closings has length 2, expected 3", None),
    ("ttm_squeeze", (H3, L3, C3[:2], 3, 2.0, 3), ValueError, "closes has length 2, expected 3", None),
    ("ttm_squeeze", ([], L3, C3, 3, 2.0, 3), ValueError, "highs must not be empty", None),
    ("revin_ribbons", (H3, [], C3, {"period": 0}), ValueError, "lows must not be empty", None),
    ("atr", ([], [], [], {"bogus": 1}), ValueError, "highs must not be empty", None),
    ("bb", ([], {"bogus": 1}), ValueError, "closings must not be empty", None),
    ("dc", ([], 0), ValueError, "closings must not be empty", None),
    ("z_score", ([], {"period": 0}), ValueError, "values must not be empty", None),
    ("atr", (H3, L3, C3, {"period": 14.0}), ValueError,
     "invalid config: invalid type: floating point `14.0`, expected u32", None),
    ("atr", (H3, L3, C3, {"atr_period": 5}), ValueError,
     "invalid config: unknown field `atrPeriod`, expected `period`", None),
    ("atr", (H3, L3, C3, [5, 6]), ValueError, "invalid config: invalid length 2, expected fewer elements in array",
     None),
    ("atr", (H3, L3, C3, []), ValueError, "invalid config: invalid length 0, expected struct ATRConfig with 1 element",
     None),
    ("bb", (C3, {"std": 1}), ValueError, "invalid config: unknown field `std`, expected `period` or `stdDev`", None),
    ("bb", (C3, True), ValueError, "invalid config: invalid type: boolean `true`, expected struct BBConfig", None),
    ("variance", (C3, {"period": -1}), ValueError, "invalid config: invalid value: integer `-1`, expected u32", None),
    ("z_score", (C3, {"periodd": 5}), ValueError, "invalid config: unknown field `periodd`, expected `period`", None),
    ("z_score", (C3, []), ValueError, "invalid config: invalid length 0, expected struct ZScoreConfig with 1 element",
     None),
    ("revin_ribbons", (H3, L3, C3, [10, 7, 1.0, 2.0]), ValueError,
     "invalid config: invalid length 4, expected struct RevinRibbonsConfig with 5 elements", None),
    ("revin_width_percentile", (H3, L3, C3, {"s2Mult": -1}), ValueError,
     "invalid config: unknown field `s2Mult`, expected one of `period`, `atrPeriod`, `s1Mult`, `lookback`", None),
    # the computations' own checks, in their order
    ("ab", (H3, L3, C3, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("kc", ([NAN], [NAN], [NAN], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("ce", (H3, L3, C3, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("po", (H3, L3, C3, 0, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("po", (H3, L3, C3, 14, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("atr", (H3, L3, C3, {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("tr", (H3, L3, [9, NAN, 1]), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("bb", ([1, NAN, 2], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("bb", ([1, NAN, 2],), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("dc", ([1, INF], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("dc", ([1, INF],), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("dev", ([1, 2], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("mstd", ([1.0, NAN, 3.0], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("mstd", ([1.0, NAN, 3.0],), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("variance", ([1.0, INF], {"period": 2}), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("z_score", ([1.0] * 19,), ValueError, "Not enough data points. Need at least 20, got 19", None),
    ("z_score", ([1.0], {"period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("z_score", ([1.0, NAN], {"period": 2}), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("max_drawdown", ([], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("max_drawdown", ([1, NAN], 5), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("ulcer_index", ([], 0), ValueError, "Closings array cannot be empty", None),
    ("ulcer_index", ([NAN], 0), ValueError, "Period must be greater than 0, got 0", None),
    ("ulcer_index", ([1, INF],), ValueError, "Input contains a non-finite value (NaN or Infinity)", None),
    ("ttm_squeeze", (H3, L3, C3, 0, None, None), ValueError, "Period must be greater than 0, got 0", None),
    ("ttm_squeeze", (H3, L3, C3, None, None, 0), ValueError, "Period must be greater than 0, got 0", None),
    ("revin_ribbons", (H3, L3, [9, 11, NAN], {"period": 0}), ValueError,
     "Input contains a non-finite value (NaN or Infinity)", None),
    ("revin_ribbons", (H3, L3, C3, {"atr_period": 0}), ValueError, "Period must be greater than 0, got 0", None),
    ("revin_ribbons", (H3, L3, C3, {"s2Mult": -1}), ValueError, "RevinRibbons multipliers must be > 0", None),
    ("revin_width_percentile", (H3, L3, C3, {"lookback": 0}), ValueError, "Period must be greater than 0, got 0",
     None),
    ("rwp", (H3, L3, C3, {"s1_mult": 0}), ValueError, "RevinWidthPercentile s1_mult must be finite and > 0", None),
    ("rwp", (H3, L3, C3, {"s1Mult": -0.0, "period": 0}), ValueError, "Period must be greater than 0, got 0", None),
]


@pytest.mark.parametrize("fn, args, error, text, note", ERRORS)
def test_errors_in_their_order(fn, args, error, text, note):
    expect_error(lambda: call(fn, *args), error, text, note)


BANDS_ERRORS = [
    (None, "invalid bb: invalid type: null, expected struct BBResult"),
    (5, "invalid bb: invalid type: integer `5`, expected struct BBResult"),
    ({"upper": [1], "middle": [1]}, "invalid bb: missing field `lower`"),
    ({"upper": [1], "middle": "x", "lower": [1]}, 'invalid bb: invalid type: string "x", expected a sequence'),
    ({"upper": [1, True], "middle": [1], "lower": [1]}, "invalid bb: invalid type: boolean `true`, expected f64"),
    ([[1], [1]], "invalid bb: invalid length 2, expected struct BBResult with 3 elements"),
    ([[1], [1], [1], [1]], "invalid bb: invalid length 4, expected fewer elements in array"),
    ({"upper": [], "middle": [], "lower": []}, "Bollinger bands result cannot be empty"),
    ({"upper": [1, 2, 3], "middle": [1, 2], "lower": [1, 2, 3]}, "Bollinger bands arrays must have the same length"),
    ({"upper": np.ones(3), "middle": np.ones(2), "lower": np.ones(3)},
     "Bollinger bands arrays must have the same length"),
    ({"upper": np.ones(3), "middle": np.ones(3), "lower": np.ones(3), 7: 1}, "dict keys must be strings"),
    ({"upper": np.ones(3), "middle": np.ones(3), "lower": np.ones(3), "x": object()},
     "unsupported Python object; expected a JSON-compatible value"),
]


@pytest.mark.parametrize("bands, text", BANDS_ERRORS)
def test_band_width_refuses_bad_bands(bands, text):
    with pytest.raises(ValueError) as info:
        vm.bbw(bands)
    assert str(info.value) == text
    converting = not text.startswith(("invalid bb", "Bollinger"))
    assert getattr(info.value, "__notes__", None) == (["while processing 'bb'"] if converting else None)


def test_band_width_checks_the_period_after_converting_and_before_reading():
    with pytest.raises(TypeError) as info:
        vm.bbw({"upper": [1]}, 2.0)
    assert info.value.__notes__ == ["while processing 'period'"]
    with pytest.raises(ValueError, match="Period must be greater than 0, got 0"):
        vm.bbw([np.ones(3), np.ones(3), np.ones(3)], 0)


# Hand-checked values: function, positional arguments, expected result.
R9 = 130.0 / 9.0, 40.0 / 9.0  # acceleration bands of a 10/8 bar, r = 1/9, multiplier 4
VALUES = [
    ("dc", ([1, 3, 2], 2), {"lower": [1, 1, 2], "middle": [1, 2, 2.5], "upper": [1, 3, 3]}),
    ("dc", ([2, 1, 3], 9), {"lower": [2, 1, 1], "middle": [2, 1.5, 2], "upper": [2, 2, 3]}),
    ("bb", ([1, 2, 3], {"period": 2}), {"lower": [NAN, 0.5, 1.5], "middle": [NAN, 1.5, 2.5], "upper": [NAN, 2.5, 3.5]}),
    ("bb", ([1, 2, 3], {"period": 2, "std_dev": 3}), {"lower": [NAN, 0, 1], "middle": [NAN, 1.5, 2.5],
                                                      "upper": [NAN, 3, 4]}),
    ("bb", ([1, 2, 3], [2, NAN]), {"lower": [NAN, 0.5, 1.5], "middle": [NAN, 1.5, 2.5], "upper": [NAN, 2.5, 3.5]}),
    ("kc", ([1, 2, 3], [1, 2, 3], [1, 2, 3], 2), {"lower": [NAN, 0.5, 1.0], "middle": [NAN, 1.5, 2.5],
                                                 "upper": [NAN, 2.5, 4.0]}),
    ("ce", ([10, 12], [8, 9], [9, 11]), {"long": [4.0, 4.5], "short": [14.0, 15.5]}),
    ("ab", ([10], [8], [9], 1), {"lower": [R9[1]], "middle": [9], "upper": [R9[0]]}),
    ("ab", ([10, 10], [8, 8], [9, 9], 3), {"lower": [NAN, NAN], "middle": [NAN, NAN], "upper": [NAN, NAN]}),
    ("bbw", ({"upper": [3, 2], "middle": [2, 0], "lower": [1, 1], "other": "x"}, 1),
     {"width": [1, 0], "width_ema": [1, 0]}),
    ("bbw", ([[1, 3], [1, 2], [1, 1]],), {"width": [0, 1], "width_ema": [NAN, NAN]}),
    ("tr", ([10, 12], [8, 9], [9, 11]), {"tr_line": [2, 3]}),
    ("tr", ([10, 12], [8, 11], [9, 13]), {"tr_line": [2, 3]}),
    ("tr", ([10, 7], [8, 6], [9, 6.5]), {"tr_line": [2, 3]}),
    ("atr", ([10, 12], [8, 9], [9, 11]), {"atr_line": [2, 2.5], "tr_line": [2, 3]}),
    ("atr", ([10, 12], [8, 9], [9, 11], [1]), {"atr_line": [2, 3], "tr_line": [2, 3]}),
    ("atr", ([10, 12], [8, NAN], [9, 11], {"period": None}), {"atr_line": [2, 2.5], "tr_line": [2, 3]}),
    ("po", ([10], [8], [9]), {"po_result": [50], "spo_result": [NAN]}),
    ("po", ([10], [8], [9], None, 1), {"po_result": [50], "spo_result": [50]}),
    ("po", (CONST, CONST, CONST), {"po_result": [0] * 6, "spo_result": [NAN, NAN, 0, 0, 0, 0]}),
    ("dev", ([1, 2, 3, 4],), [NAN] * 4),
    ("dev", ([1, 2, 3, 4], {"period": 2}), [NAN, 0.5, 0.5, 0.5]),
    ("mean_absolute_deviation", ([1, NAN, 3, 5, 9], [2]), [NAN, NAN, NAN, 1, 2]),
    ("mstd", ([2, 4, 4, 4, 5, 5, 7, 9],), [NAN, NAN, NAN, math.sqrt(0.75), math.sqrt(0.1875), 0.5,
                                           math.sqrt(1.1875), math.sqrt(2.75)]),
    ("variance", ([1, 2, 3, 4], {"period": 2}), [NAN, 0.25, 0.25, 0.25]),
    ("variance", ([3, 3, 3, 3], {"period": 2}), [NAN, 0, 0, 0]),
    ("z_score", (list(range(1, 21)),), [0] * 19 + [9.5 / math.sqrt(33.25)]),
    ("z_score", ([5, 5, 5, 6], [2]), [0, 0, 0, 1]),
    ("annualized_volatility", ([100, 110, 121],), [NAN, NAN, 0]),
    ("annualized_volatility", ([100, 110, 99, 120], 0), [NAN, NAN, 0, 0]),
    ("annualized_volatility", ([5],), [NAN]),
    ("annualized_volatility", ([],), []),
    ("max_drawdown", ([100, 120, 90, 110, 80], 3), [0, 0, 25, 25, 300 / 11]),
    ("max_drawdown", ([1, 2, 3], 4), [0, 0, 0]),
    ("max_drawdown", ([1, 2, 3, 4], 2), [0, 0, 0, 0]),
    ("max_drawdown", ([50, 10, 40, 30], 2), [0, 80, 0, 25]),  # the old peak has left the window
    ("max_drawdown", ([0, 0, -1], 3), [0, 0, INF]),  # a series stays as computed
    ("ulcer_index", ([100, 90, 80, 100], 2), [NAN, NAN, math.sqrt((100 + (100 / 9) ** 2) / 2),
                                              math.sqrt((100 / 9) ** 2 / 2)]),
    ("ulcer_index", ([100, 90, 80, 100, 95], 3), [NAN] * 4 + [math.sqrt(425 / 3)]),
    ("ulcer_index", ([0, 0, 0, 0], 2), [NAN] * 4),
    ("ulcer_index", ([10, 0.1, 10, 10, 10], 2), [NAN, NAN, 99 / math.sqrt(2), 0, 0]),
    ("ulcer_index", ([1, 2], 3), [NAN, NAN]),
    ("revin_ribbons", ([11, 12], [9, 10], [10, 11], {"period": 1, "atr_period": 1}),
     {"mid_lower": [8.5, 9.5], "mid_upper": [11.5, 12.5], "midline": [10, 11], "r1": [13, 14], "r2": [15, 16],
      "r3": [17, 18], "s1": [7, 8], "s2": [5, 6], "s3": [3, 4]}),
    ("revin_ribbons", ([11, 12], [9, 10], [10, 11], [1, 1, 1.0, 2, 3.0]),
     {"mid_lower": [9, 10], "mid_upper": [11, 12], "midline": [10, 11], "r1": [12, 13], "r2": [14, 15],
      "r3": [16, 17], "s1": [8, 9], "s2": [6, 7], "s3": [4, 5]}),
    # widths 60, 90, 60, 60 of the midline: ranks against the one width before
    ("rwp", ([11, 12, 11, 11], [9] * 4, [10] * 4, {"period": 1, "atrPeriod": 1, "lookback": 1}),
     [NAN, 100, 0, 100]),
    ("revin_width_percentile", ([11, 12, 11, 11], [9] * 4, [10] * 4, [1, 1, 1.5, 2]), [NAN, NAN, 50, 50]),
    ("revin_width_percentile", ([1, 1, 1], [-1, -1, -1], [0, 0, 0], {"period": 1, "atrPeriod": 1, "lookback": 1}),
     [NAN] * 3),
]


@pytest.mark.parametrize("fn, args, expected", VALUES)
def test_hand_checked_values(fn, args, expected):
    got = call(fn, *args)
    if isinstance(expected, dict):
        assert list(got) == list(expected)
        for key, want in expected.items():
            assert got[key].dtype == np.float64
            same(got[key], want)
    else:
        assert isinstance(got, np.ndarray) and got.dtype == np.float64
        same(got, expected)


SQUEEZES = [
    # Bollinger upper 35.52 leaves the Keltner upper 35.0, which lies above the previous Bollinger upper
    (squeeze_bars([10, 10, 10, 10, 10, 30]), [None] * 5 + ["up"]),
    # the lower band leaves although the price rose: the label names the band
    (([10.5] * 5 + [14], [9.5] * 5 + [13.5], [10] * 5 + [14]), [None] * 5 + ["down"]),
    # both bands leave: the upper test goes first
    (squeeze_bars([10, 10, 10, 10, 10, -10]), [None] * 5 + ["up"]),
]


@pytest.mark.parametrize("prices, breakout", SQUEEZES)
def test_ttm_squeeze_breakouts(prices, breakout):
    got = vm.ttm_squeeze(*prices, 3, 2.0, 3)
    assert list(got) == ["breakout", "in_squeeze"]
    assert got["in_squeeze"].dtype == np.bool_
    assert got["in_squeeze"].tolist() == [False, False, True, True, True, False]
    assert got["breakout"] == breakout


def test_ttm_squeeze_without_breakout_and_defaults(ohlcv):
    got = vm.ttm_squeeze(*squeeze_bars([10] * 8, 1.0), 3, None, 3)
    assert got["in_squeeze"].tolist() == [False, False] + [True] * 6
    assert got["breakout"].dtype == np.float64 and np.isnan(got["breakout"]).all() and len(got["breakout"]) == 8
    h, l, c = ohlcv["highs"], ohlcv["lows"], ohlcv["closes"]
    defaults = vm.ttm_squeeze(h, l, c, None, None, None)
    explicit = vm.ttm_squeeze(h, l, c, 20, 2.0, 20)
    assert np.array_equal(defaults["in_squeeze"], explicit["in_squeeze"])
    assert not defaults["in_squeeze"][:19].any() and defaults["in_squeeze"].any()
    # with no width the Bollinger bands are their middle, inside the channel exactly when it is
    flat = vm.ttm_squeeze(h, l, c, 20, 0.0, 20)
    kc = vm.kc(h, l, c, 20)
    middle = vm.bb(c, {"period": 20})["middle"]
    with np.errstate(invalid="ignore"):
        assert np.array_equal(flat["in_squeeze"], (kc["lower"] <= middle) & (middle <= kc["upper"]))


# Twin functions: both names, one behaviour.
PAIRS = [
    ("ab", "acceleration_bands", ("h", "l", "c")), ("bb", "bollinger_bands", ("c",)),
    ("dc", "donchian_channel", ("c",)), ("kc", "keltner_channel", ("h", "l", "c")),
    ("ce", "chandelier_exit", ("h", "l", "c")), ("tr", "true_range", ("h", "l", "c")),
    ("atr", "average_true_range", ("h", "l", "c")), ("po", "projection_oscillator", ("h", "l", "c")),
    ("dev", "mean_absolute_deviation", ("c",)), ("mstd", "moving_standard_deviation", ("c",)),
    ("variance", "rolling_variance", ("c",)),
]


@pytest.mark.parametrize("short, long, columns", PAIRS)
def test_twins_agree(ohlcv, short, long, columns):
    args = [ohlcv[{"h": "highs", "l": "lows", "c": "closes"}[k]] for k in columns]
    a, b = call(short, *args), call(long, *args)
    if isinstance(a, dict):
        assert list(a) == list(b)
        for key in a:
            assert np.array_equal(a[key], b[key], equal_nan=True)
    else:
        assert np.array_equal(a, b, equal_nan=True)


def test_band_width_of_the_bands_feeds_back(ohlcv):
    closes = ohlcv["closes"]
    bands = vm.bb(closes)
    got = vm.bbw(bands)
    assert np.isnan(got["width"][:19]).all() and np.isfinite(got["width"][19:]).all()
    assert np.isnan(got["width_ema"][:108]).all() and np.isfinite(got["width_ema"][108:]).all()
    same(got["width"][19:], (bands["upper"] - bands["lower"])[19:] / bands["middle"][19:])
    # the same bands as lists (None for NaN) read the same
    lists = {k: [None if math.isnan(x) else x for x in v] for k, v in bands.items()}
    assert np.array_equal(vm.bollinger_bands_width(lists)["width_ema"], got["width_ema"], equal_nan=True)
    # strided views and an infinity read like any other value, the infinity as NaN
    upper = np.repeat(bands["upper"], 2)[::2].copy()
    upper[50] = INF
    view = vm.bbw((upper, np.repeat(bands["middle"], 2)[::2], bands["lower"]), 5)
    assert math.isnan(view["width"][50]) and view["width"][51] == got["width"][51]


def test_projection_oscillator_ignores_older_bars(ohlcv):
    h, l, c = ohlcv["highs"], ohlcv["lows"], ohlcv["closes"]
    full = vm.po(h, l, c, 14, 3)["po_result"]
    for cut in (1, 60, 200):
        part = vm.po(h[cut:], l[cut:], c[cut:], 14, 3)["po_result"]
        np.testing.assert_allclose(part[13:], full[cut + 13:], rtol=1e-9, atol=1e-9)
    assert ((full >= 0) & (full <= 100)).all()


def test_annualized_volatility_is_nan_where_undefined():
    got = vm.annualized_volatility([100, 110, 99, 120, 0, 130])
    returns = np.diff(np.log([100, 110, 99, 120]))
    assert np.isnan(got[:2]).all() and np.isnan(got[4:]).all()  # a price of 0 ends the returns
    same(got[2:4], [np.std(returns[:i], ddof=1) * math.sqrt(252) for i in (2, 3)])
    assert np.array_equal(vm.annualized_volatility([100, 110, 99], 252), vm.annualized_volatility([100, 110, 99]),
                          equal_nan=True)
    same(vm.annualized_volatility([100, 110, 99], 12)[2], np.std(returns[:2], ddof=1) * math.sqrt(12))
    assert np.isnan(vm.annualized_volatility([100, -5, 99, 98])).all()


def naive_max_drawdown(values, period):
    out = [0.0] * len(values)
    for j in range(period - 1, len(values)):
        peak, worst = -math.inf, 0.0
        for x in values[j - period + 1:j + 1]:
            peak = max(peak, x)
            if peak != 0:
                d = (peak - x) / peak
            else:
                d = math.inf if x < 0 else math.nan
            if d > worst:
                worst = d
        out[j] = worst * 100
    return out


@pytest.mark.parametrize("seed, period", [(1, 1), (2, 3), (3, 7), (4, 16), (5, 40)])
def test_max_drawdown_matches_window_by_window_scan(seed, period):
    rng = np.random.default_rng(seed)
    walk = list(100 + np.cumsum(rng.normal(0, 2, 120)))
    steps = [float(x) for x in rng.integers(-3, 4, 120)]  # ties, zeros and negative values
    for values in (walk, steps):
        assert vm.max_drawdown(values, period).tolist() == naive_max_drawdown(values, period)


def test_ulcer_index_and_width_percentile_against_their_definitions(ohlcv):
    h, l, c = ohlcv["highs"], ohlcv["lows"], ohlcv["closes"]
    p = 10
    high = np.array([np.nan] * (p - 1) + [c[i - p + 1:i + 1].max() for i in range(p - 1, len(c))])
    squares = ((c - high) / high * 100) ** 2
    want = [np.nan] * (2 * p - 2) + [math.sqrt(squares[i - p + 1:i + 1].mean()) for i in range(2 * p - 2, len(c))]
    same(vm.ulcer_index(c, p), want)
    assert np.isnan(vm.ulcer_index(c)[:26]).all() and np.isfinite(vm.ulcer_index(c)[26:]).all()

    config = {"period": 8, "atrPeriod": 5, "s1Mult": 1.25, "lookback": 30}
    ribbons = vm.revin_ribbons(h, l, c, {"period": 8, "atrPeriod": 5, "s1Mult": 1.25})
    width = (ribbons["r1"] - ribbons["s1"]) / np.abs(ribbons["midline"]) * 100
    want = [np.nan] * 30
    for i in range(30, len(c)):
        before = width[i - 30:i][~np.isnan(width[i - 30:i])]
        want.append(np.nan if np.isnan(width[i]) or len(before) == 0 else (before <= width[i]).mean() * 100)
    same(vm.revin_width_percentile(h, l, c, config), want)


@pytest.mark.parametrize("fn, columns, first", [
    ("ab", "hlc", 19), ("bb", "c", 19), ("kc", "hlc", 19), ("dc", "c", 0), ("ce", "hlc", 0), ("atr", "hlc", 0),
    ("tr", "hlc", 0), ("po", "hlc", 0), ("dev", "c", 13), ("mstd", "c", 3), ("variance", "c", 13),
    ("ulcer_index", "c", 26), ("revin_ribbons", "hlc", 19), ("revin_width_percentile", "hlc", 100),
])
def test_warm_ups_and_shapes(ohlcv, fn, columns, first):
    args = [ohlcv[{"h": "highs", "l": "lows", "c": "closes"}[k]] for k in columns]
    got = call(fn, *args)
    for key, series in (got.items() if isinstance(got, dict) else [("", got)]):
        start = 2 if key == "spo_result" else first
        assert series.dtype == np.float64 and series.shape == (300,), key
        assert np.isnan(series[:start]).all() and np.isfinite(series[start:]).all(), key


def test_revin_functions(ohlcv):
    h, l, c = ohlcv["highs"][:150], ohlcv["lows"][:150], ohlcv["closes"][:150]
    base = vm.revin_width_percentile(h, l, c)
    assert np.array_equal(vm.rwp(h, l, c, None), base, equal_nan=True)
    assert np.array_equal(vm.rwp(h, l, c, config={"s1Mult": NAN, "period": 20}), base, equal_nan=True)
    assert np.isnan(base[:100]).all() and ((base[100:] >= 0) & (base[100:] <= 100)).all()
    assert np.isnan(vm.rwp(h, l, c, {"lookback": 150})).all()
    ribbons = vm.revin_ribbons(h, l, c, {"period": 150})
    assert all(np.isnan(v[:149]).all() and not np.isnan(v[149]) for v in ribbons.values())
    assert all(np.isnan(v).all() for v in vm.revin_ribbons(h, l, c, {"period": 151}).values())
    same(vm.revin_ribbons(h, l, c, {"period": 1})["midline"], c)
    assert np.array_equal(vm.revin_ribbons(h, l, c, {"atr_period": 10})["r3"],
                          vm.revin_ribbons(h, l, c, [20, 10, 1.5, 2.5, 3.5])["r3"], equal_nan=True)
    flat = vm.rwp([11] * 30, [9] * 30, [10] * 30, {"period": 5, "atrPeriod": 3, "lookback": 10})
    assert np.isnan(flat[:10]).all() and (flat[10:] == 100).all()


def test_record_results_turn_infinities_into_nan():
    got = vm.atr([10, INF, 12], [8, 9, 10], [9, 11, 11], {"period": 1})
    assert np.isnan(got["tr_line"][1]) and np.isnan(got["atr_line"][1])
    assert not np.isinf(got["atr_line"]).any()
    assert np.isinf(vm.max_drawdown([0, -1], 2)[1])


def test_arguments_by_keyword_and_none(ohlcv):
    h, l, c = ohlcv["highs"], ohlcv["lows"], ohlcv["closes"]
    a = vm.ab(highs=h, lows=l, closings=c, period=5, multiplier=3)
    b = vm.ab(h, l, c, 5, 3.0)
    assert all(np.array_equal(a[k], b[k], equal_nan=True) for k in a)
    a, b = vm.ab(h, l, c, None, None), vm.ab(h, l, c)
    assert all(np.array_equal(a[k], b[k], equal_nan=True) for k in a)
    for config in ({}, {"period": None}, None):
        assert np.array_equal(vm.atr(h, l, c, config)["atr_line"], vm.atr(h, l, c)["atr_line"])
    assert np.array_equal(vm.bb(c, {"stdDev": NAN})["upper"], vm.bb(c)["upper"], equal_nan=True)
    assert np.array_equal(vm.z_score(c, [5]), vm.z_score(values=c, config={"period": 5}))
    closes = np.arange(1.0, 41.0)
    assert np.array_equal(vm.mstd(closes[::-2]), vm.mstd(closes[::-1][::2].copy()), equal_nan=True)


def test_long_atr_turns_every_infinity_into_nan():
    # long enough for the side-by-side stretches, an infinity in several of them
    n = 60_000
    rng = np.random.default_rng(5)
    c = 100 + np.cumsum(rng.normal(0, 1, n))
    h, l = c + 1, c - 1
    at = [200, 7_000, 31_000, 52_000]
    h[at] = np.inf
    got = vm.atr(h, l, c, {"period": 14})
    assert not np.isinf(got["tr_line"]).any() and not np.isinf(got["atr_line"]).any()
    assert np.isnan(got["tr_line"][at]).all() and np.isnan(got["atr_line"][at[0]:]).all()


@pytest.mark.parametrize("period", [1, 14, 500])
def test_wilder_averages_stay_on_the_quotient_chain(period):
    # Wilder's step y * (p - 1) / p + t / p is taken with rounded weights;
    # long series near 1e5 with spikes, through the side-by-side stretches
    n = 60_000
    rng = np.random.default_rng(17)
    c = 1e5 + np.cumsum(rng.normal(0, 1, n))
    h, l = c + rng.random(n), c - rng.random(n)
    for at in (9_000, 20_050, 41_999):
        h[at] += 1e6
    got = vm.atr(h, l, c, {"period": period})
    tr = np.asarray(got["tr_line"]).tolist()
    want, total = [], 0.0
    for i, t in enumerate(tr):
        if i < period:
            total += t
            want.append(total / (i + 1))
        else:
            want.append((want[-1] * (period - 1) + t) / period)
    scale = np.max(np.abs(want))
    assert np.max(np.abs(got["atr_line"] - np.asarray(want))) <= 1e-12 * scale
    assert np.max(np.abs(vm.rma(tr, period) - np.asarray(want))) <= 1e-12 * scale
