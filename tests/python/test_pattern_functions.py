import math

import numpy as np
import pytest

import velmoric as vm
from helpers import expect_error

nan = math.nan


def path(points, spread=0.5):
    """Closes along straight segments between (bar, close) waypoints; highs and
    lows `spread` above and below them."""
    closes = []
    for k in range(1, len(points)):
        (x0, y0), (x1, y1) = points[k - 1], points[k]
        for x in range(x0 if k == 1 else x0 + 1, x1 + 1):
            closes.append(y0 + (y1 - y0) * (x - x0) / (x1 - x0))
    closes = np.array(closes)
    return {"highs": closes + spread, "lows": closes - spread, "closes": closes}


def mirror(bars, axis):
    return {"highs": axis - bars["lows"], "lows": axis - bars["highs"], "closes": axis - bars["closes"]}


def edited(bars, key, bar, value):
    out = {k: np.array(v, dtype=float) for k, v in bars.items()}
    out[key][bar] = value
    return out


def two_troughs(gap, second=100):
    t2 = 5 + gap
    return path([(0, 110), (5, 100.5), (t2 - 3, 110), (t2, second + 0.5), (t2 + 7, 111), (t2 + 10, 115.5)])


def shoulders(right=100):
    return path([(0, 90), (5, 100), (10, 95), (15, 110), (20, 95), (25, right), (35, right - 20)])


def impulse(t1=104, p2=124, t2=116):
    return path([(0, 105), (5, 100.5), (11, 109.5), (17, t1 + 0.5), (23, p2 - 0.5), (29, t2 + 0.5), (35, 130)])


def cup(bottom=85):
    bars = path([(0, 95), (5, 99.5), (15, 85.5), (23, 99.5), (24, 99), (26, 96.5), (29, 98.5), (30, 99), (31, 100),
                 (34, 101)])
    bars["highs"][[5, 23]] = 100
    bars["lows"][15] = bottom
    return bars


def flag(pole_top):
    closes = np.array([100.1 + 0.39 * i if i < 10 else (107 if i == 22 else 104) for i in range(25)])
    bars = {"highs": closes + 0.1, "lows": closes - 0.1, "closes": closes}
    bars["lows"][0] = 100
    bars["highs"][9] = pole_top
    return bars


def channel(up, low, target, n=131):
    """Peaks every 10 bars from 65 to 115 on 100 + up (x - 65), troughs 5 bars
    after each on 90 + low (x - 70); the close then moves to `target`."""
    points = [(0, 95), (60, 95)]
    for x in range(65, 121, 5):
        points.append((x, 100 + up * (x - 65) - 0.5 if x % 10 == 5 else 90 + low * (x - 70) + 0.5))
    points += [(125, target), (n - 1, target)]
    return path(points)


def lone_peak(crossings, n=12):
    bars = {"highs": np.ones(n), "lows": -np.ones(n), "closes": np.zeros(n)}
    bars["highs"][3] = 5
    for bar, close in crossings.items():
        bars["closes"][bar] = close
    return bars


def swings(peak1, peak2, trough1, trough2, close11):
    bars = {"highs": np.full(13, 7.0), "lows": np.full(13, 6.0), "closes": np.full(13, 6.5)}
    bars["highs"][[2, 6]] = peak1, peak2
    bars["lows"][[4, 8]] = trough1, trough2
    bars["closes"][11] = close11
    return bars


def falling_peaks():
    bars = {"highs": np.full(18, 10.0), "lows": np.full(18, 5.0), "closes": np.full(18, 12.0)}
    bars["highs"][[4, 8, 12]] = 20, 18, 16
    bars["closes"][[16, 17]] = 15
    return bars


def accumulation(sweep=99):
    bars = {"highs": np.full(26, 101.0), "lows": np.full(26, 100.0), "closes": np.full(26, 100.5)}
    bars["lows"][22] = sweep
    bars["closes"][25] = 101.5
    return bars


def candles(*bars):
    opens, highs, lows, closes = (np.array(column, dtype=float) for column in zip(*bars))
    return {"opens": opens, "highs": highs, "lows": lows, "closes": closes}


# Scalars in parameter order with the values the detectors apply for None.
DEFAULTS = {
    "cup_and_handle": (0.15, 0.3, 20),
    "double_bottom": (0.03, 10, 2),
    "double_top": (0.03, 10, 2),
    "head_and_shoulders": (5, 0.02, 0.0),
    "elliott_wave": (0.618, 0.382, 1.618, 5, 2, 0.1),
    "bullish_engulfing": (),
    "bearish_engulfing": (),
    "flags_pennants": (10, 10, 0.02),
    "stars": (0.3, 0.001),
    "triangles": (4, 0.01, 0.001),
    "wedges": (4, 0.0001, 120),
    "break_of_structure": (2, "horizontal", 3),
    "power_of_three": (20, 0.015, 0.005, 5),
}
THREE_ARRAYS = {"break_of_structure", "power_of_three"}


def call(name, bars, *scalars, **kwargs):
    keys = ("highs", "lows", "closes") if name in THREE_ARRAYS else ("opens", "highs", "lows", "closes")
    arrays = [bars.get(k, bars["closes"]) for k in keys]
    if not scalars and not kwargs:
        scalars = (None,) * len(DEFAULTS[name])
    return getattr(vm, name)(*arrays, *scalars, **kwargs)


def marks(result):
    assert result.dtype == np.float64 and result.flags.c_contiguous
    assert not np.isnan(result).any()
    return {int(i): float(result[i]) for i in np.flatnonzero(result)}


MORNING = [(10, 10.5, 7.5, 8), (6.9, 7.1, 6.8, 7.0), (9, 10.2, 8.9, 10)]
EVENING = [(8, 10.5, 7.5, 10), (10.6, 10.8, 10.5, 10.7), (10.5, 10.6, 9.0, 9.2)]

FORMS = [
    ("cup_and_handle", cup(), {31: 1}),
    ("cup_and_handle", cup(bottom=85.1), {}),
    ("double_bottom", two_troughs(10), {22: 1}),
    ("double_bottom", two_troughs(9), {}),
    ("double_top", mirror(two_troughs(10), 220), {22: -1}),
    ("double_top", two_troughs(10), {}),
    ("head_and_shoulders", shoulders(), {28: -1}),
    ("head_and_shoulders", mirror(shoulders(), 220), {28: 1}),
    ("head_and_shoulders", shoulders(right=103), {}),
    ("elliott_wave", impulse(), {24: 2, 30: 1}),
    ("elliott_wave", mirror(impulse(), 250), {24: -2, 30: -1}),
    ("elliott_wave", impulse(t1=106), {}),
    ("bullish_engulfing", candles((10, 10, 9, 9), (8.5, 11, 8.5, 10.5)), {1: 1}),
    ("bullish_engulfing", candles((9, 10, 9, 10), (10.5, 11, 8.5, 8.5)), {}),
    ("bearish_engulfing", candles((9, 10, 9, 10), (10.5, 11, 8.5, 8.5)), {1: -1}),
    ("bearish_engulfing", candles((10, 10, 9, 9), (8.5, 11, 8.5, 10.5)), {}),
    ("flags_pennants", flag(105), {22: 1}),
    ("flags_pennants", mirror(flag(106), 220), {22: -1}),
    ("flags_pennants", flag(104.9), {}),
    # A morning star's star lies below the first bar, an evening star's above it.
    ("stars", candles(*MORNING), {2: 1}),
    ("stars", candles(*EVENING), {2: -1}),
    ("stars", candles(MORNING[0], EVENING[1], MORNING[2]), {}),
    ("stars", candles(EVENING[0], MORNING[1], EVENING[2]), {}),
    ("stars", edited(candles(*MORNING), "lows", 0, nan), {}),
    ("triangles", channel(0.005, 0.1, 103), {124: 1}),
    ("triangles", channel(-0.05, 0.05, 85), {121: -1}),
    ("triangles", channel(0.005, 0.1, 100.2), {}),
    ("wedges", channel(0.05, 0.1, 85), {121: -1}),
    ("wedges", mirror(channel(0.05, 0.1, 85), 200), {121: 1}),
    ("wedges", channel(0.1, 0.05, 85), {}),
    ("break_of_structure", lone_peak({7: 6}), {7: 1}),
    ("break_of_structure", lone_peak({5: 6, 6: 6}), {}),
    ("break_of_structure", swings(10, 9, 5, 4, 9.5), {11: 2}, {"lookaround": 1}),
    ("break_of_structure", swings(9, 10, 4, 5, 4.5), {11: -2}, {"lookaround": 1}),
    ("power_of_three", accumulation(), {25: 1}),
    ("power_of_three", accumulation(sweep=99.6), {}),
]


@pytest.mark.parametrize("name, bars, expected, kwargs", [case + ({},) * (4 - len(case)) for case in FORMS])
def test_patterns_form_and_fail_to_form(name, bars, expected, kwargs):
    assert marks(call(name, bars, **kwargs)) == expected


# One series per function that forms its pattern under the defaults.
FORMING = {}
for case in FORMS:
    if case[2] and len(case) == 3:
        FORMING.setdefault(case[0], case[1])


@pytest.mark.parametrize("name", sorted(FORMING))
def test_none_hands_each_scalar_its_default(name):
    bars = FORMING[name]
    baseline = call(name, bars)
    assert marks(baseline)
    assert np.array_equal(call(name, bars, *DEFAULTS[name]), baseline)
    for i in range(len(DEFAULTS[name])):
        one_given = [None] * len(DEFAULTS[name])
        one_given[i] = DEFAULTS[name][i]
        assert np.array_equal(call(name, bars, *one_given), baseline)


@pytest.mark.parametrize("name", ["wedges", "break_of_structure", "power_of_three"])
def test_optional_scalars_may_be_left_out(name):
    bars = {"wedges": channel(0.05, 0.1, 85), "break_of_structure": lone_peak({7: 6}),
            "power_of_three": accumulation()}[name]
    keys = ("highs", "lows", "closes") if name in THREE_ARRAYS else ("opens", "highs", "lows", "closes")
    left_out = getattr(vm, name)(*[bars.get(k, bars["closes"]) for k in keys])
    assert np.array_equal(left_out, call(name, bars))


def quotes(lead_in, peaks, troughs, tail):
    """Bars in fours quoted to 5 decimals, a peak of highs at bar 4k + 1 and a
    trough of lows at bar 4k + 3, closes between them, then bars closing at
    `tail`. `lead_in` pairs of pivots come first, narrowing and widening by
    turns, so that the lines move forward over many pivots without a wedge."""
    steps = [(k * 389 % 400) / 1e5 for k in range(lead_in)]
    peaks = [round(1.197 + d, 5) for d in steps] + peaks
    troughs = [round(1.192 - d, 5) for d in steps] + troughs
    highs, lows, closes = [], [], []
    for p, t in zip(peaks, troughs):
        mid = round((p + t) / 2, 5)
        highs += [mid + 0.0001, p, mid + 0.0001, t + 0.0002]
        lows += [mid - 0.0001, p - 0.0002, mid - 0.0001, t]
        closes += [mid, p - 0.0001, mid, t + 0.0001]
    highs += [c + 0.0001 for c in tail]
    lows += [c - 0.0001 for c in tail]
    return {"highs": np.array(highs), "lows": np.array(lows), "closes": np.array(closes + tail)}


TOP, BOTTOM = 1.19839, 1.19161
BREAK_DOWN, BREAK_UP = [1.194, 1.194, 1.19], [1.194, 1.194, 1.199]


# Two equal pivots make a flat line, which is no side of a wedge at tolerance
# 0; one tick more and the wedge breaks on the last bar. After these lead-ins,
# sums slid along the pivots would tilt the flat line just enough to pass.
@pytest.mark.parametrize("lead_in, peaks, troughs, tail, mark", [
    (109, [TOP, TOP], [1.192, 1.193], BREAK_DOWN, None),
    (109, [TOP, 1.1984], [1.192, 1.193], BREAK_DOWN, -1),
    (103, [1.199, 1.1975], [BOTTOM, BOTTOM], BREAK_UP, None),
    (103, [1.199, 1.1975], [BOTTOM, 1.1916], BREAK_UP, 1),
])
def test_wedges_need_two_sloped_lines(lead_in, peaks, troughs, tail, mark):
    bars = quotes(lead_in, peaks, troughs, tail)
    if mark is None:
        flat = peaks if peaks[0] == peaks[1] else troughs
        x = 4 * lead_in + (1 if flat is peaks else 3)
        assert vm.linear_regression([x, flat[0], x + 4, flat[1]]).tolist() == [0.0, flat[0]]
    expected = {} if mark is None else {len(bars["closes"]) - 1: mark}
    assert marks(call("wedges", bars, 2, 0.0, 40)) == expected


def test_scalars_reach_the_detector():
    assert marks(call("elliott_wave", impulse(), None, None, None, 7, None, None)) == {}
    assert marks(call("triangles", channel(0.005, 0.1, 103), 7, None, None)) == {}
    assert marks(call("wedges", channel(0.05, 0.1, 85), lookback=10)) == {}
    assert marks(call("break_of_structure", falling_peaks())) == {}
    for mode in ("TrendLine", "either"):
        assert marks(call("break_of_structure", falling_peaks(), mode=mode)) == {16: 1}
    assert marks(call("power_of_three", accumulation(), manipulation_bars=0)) == {}
    assert marks(call("double_bottom", two_troughs(10), None, None, 4294967295)) == {}


def test_engulfing_reads_only_opens_and_closes():
    bars = candles((10, 10, 9, 9), (8.5, 11, 8.5, 10.5))
    other = dict(bars, highs=np.array([nan, 0.0]), lows=np.array([-5.0, nan]))
    assert np.array_equal(call("bullish_engulfing", other), call("bullish_engulfing", bars))


@pytest.mark.parametrize("name", sorted(DEFAULTS))
def test_a_single_bar_gives_one_zero(name):
    assert call(name, candles((1, 2, 0.5, 1.5))).tolist() == [0.0]


def test_price_arrays_in_any_form():
    bars = two_troughs(10)
    expected = call("double_bottom", bars)
    assert marks(expected)
    as_lists = {k: v.tolist() for k, v in bars.items()}
    as_tuples = {k: tuple(v) for k, v in bars.items()}
    reversed_views = {k: np.ascontiguousarray(v[::-1])[::-1] for k, v in bars.items()}
    stepped = {k: np.repeat(v, 2)[::2] for k, v in bars.items()}
    for form in (as_lists, as_tuples, reversed_views, stepped):
        assert np.array_equal(call("double_bottom", form), expected)
    whole = candles((10, 10, 9, 9), (8, 11, 8, 11))
    for dtype in (np.int64, np.float32):
        assert marks(call("bullish_engulfing", {k: v.astype(dtype) for k, v in whole.items()})) == {1: 1}


ONE = [1.0]
FOUR = [1.0, 2.0, 3.0, 4.0]


@pytest.mark.parametrize("fn, exc, message, note", [
    (lambda: vm.cup_and_handle(ONE, ONE, ONE, ONE), TypeError,
     "cup_and_handle() missing 3 required positional arguments: 'cup_depth', 'handle_retracement', and "
     "'min_duration'", None),
    (lambda: vm.cup_and_handle(ONE, ONE, ONE, ONE, None, None, None, None), TypeError,
     "cup_and_handle() takes 7 positional arguments but 8 were given", None),
    (lambda: vm.triangles(ONE, ONE, ONE, ONE, None, convergence_tolerance=None), TypeError,
     "triangles() missing 1 required positional argument: 'tolerance'", None),
    (lambda: vm.stars(ONE, ONE, ONE, ONE, 0.3), TypeError,
     "stars() missing 1 required positional argument: 'gap_threshold'", None),
    (lambda: vm.double_top("x", [[1.0]], ONE, ONE, None, None, None), ValueError, None, "opens"),
    (lambda: vm.double_top(ONE, [[1.0, 2.0]], ONE, ONE, None, None, None), TypeError, None, "highs"),
    (lambda: vm.double_top(ONE, ONE, 5.0, ONE, None, None, None), TypeError, None, "lows"),
    (lambda: vm.double_bottom(ONE, ONE, ONE, ONE, None, 2.0, None), TypeError, None, "min_separation"),
    (lambda: vm.flags_pennants(ONE, ONE, ONE, ONE, 10.5, None, None), TypeError, None, "pole_length"),
    (lambda: vm.flags_pennants(ONE, ONE, ONE, ONE, None, None, "0.02"), TypeError, None, "breakout_threshold"),
    (lambda: vm.elliott_wave(ONE, ONE, ONE, ONE, None, None, None, None, -1, None), OverflowError, None,
     "lookaround"),
    (lambda: vm.wedges(ONE, ONE, ONE, ONE, lookback=2**32), OverflowError,
     "out of range integral type conversion attempted", "lookback"),
    (lambda: vm.wedges(ONE, ONE, ONE, ONE, min_points=2.5), TypeError, None, "min_points"),
    (lambda: vm.break_of_structure(ONE, ONE, ONE, mode=5), TypeError, None, "mode"),
    (lambda: vm.power_of_three(ONE, ONE, ONE, accumulation_threshold="x"), TypeError, None,
     "accumulation_threshold"),
    # Scalars are read before the lengths are compared.
    (lambda: vm.stars([], ONE, FOUR, ONE, "0.3", None), TypeError, None, "body_ratio_threshold"),
    (lambda: vm.head_and_shoulders([], ONE, ONE, ONE, -1, None, None), OverflowError, None, "min_distance"),
    (lambda: vm.cup_and_handle([], ONE, ONE, ONE, None, None, None), ValueError, "opens must not be empty", None),
    (lambda: vm.cup_and_handle(FOUR, FOUR[:3], [], ONE, None, None, None), ValueError,
     "highs has length 3, expected 4", None),
    (lambda: vm.bullish_engulfing(FOUR, FOUR, FOUR, []), ValueError, "closes must not be empty", None),
    (lambda: vm.stars(FOUR, FOUR, FOUR, FOUR * 2, None, None), ValueError, "closes has length 8, expected 4", None),
    (lambda: vm.break_of_structure(FOUR, FOUR[:2], [], mode="either"), ValueError,
     "lows has length 2, expected 4", None),
    (lambda: vm.power_of_three([], FOUR, FOUR), ValueError, "highs must not be empty", None),
])
def test_frame_errors_in_order(fn, exc, message, note):
    expect_error(fn, exc, message, note)


def test_integer_scalars_accept_bools_and_numpy_integers():
    bars = two_troughs(10)
    expected = call("double_bottom", bars, None, 10, 2)
    assert np.array_equal(call("double_bottom", bars, None, np.int64(10), np.uint8(2)), expected)
    assert np.array_equal(call("double_bottom", bars, None, True, None), call("double_bottom", bars, None, 1, None))


# ---- building blocks


@pytest.mark.parametrize("fn, values, lookaround, expected", [
    (vm.find_peaks, [1, 3, 2], 1, [1]),
    (vm.find_troughs, [3, 1, 2], 1, [1]),
    (vm.find_peaks, [], 1, []),
    (vm.find_peaks, [1, 5, 1, 5], 2, []),
    (vm.find_peaks, [1, 4, 2, 5, 3, 6, 0], 1, [1, 3, 5]),
    (vm.find_troughs, [5, 1, 6, 2, 7, 3, 9], 1, [1, 3, 5]),
    (vm.find_peaks, [1, 2, 3, 9, 3, 2, 1], 3, [3]),
    (vm.find_peaks, [1, 3, 3, 1], 1, []),
    (vm.find_peaks, [0, 2, 1, 2, 0], 0, [0, 1, 2, 3, 4]),
    # A NaN bar is never a pivot, and a NaN neighbour cannot confirm one.
    (vm.find_peaks, [0, nan, 0, 0], 0, [0, 2, 3]),
    (vm.find_peaks, [1, nan, 1], 1, []),
    (vm.find_troughs, [1, nan, 1], 1, []),
    (vm.find_peaks, [0, 1, nan, 3, 0], 1, []),
    (vm.find_peaks, np.array([0, 5, 1, 7, 0]), np.int64(1), [1, 3]),
    (vm.find_troughs, [2, 0, 2], True, [1]),
])
def test_pivots(fn, values, lookaround, expected):
    result = fn(values, lookaround)
    assert result.dtype == np.uint32 and result.ndim == 1
    assert result.tolist() == expected

def pivots_by_definition(values, lookaround, beyond):
    n, k = len(values), lookaround
    return [j for j in range(k, n - k) if not math.isnan(values[j])
            and all(beyond(values[j], values[j - d]) and beyond(values[j], values[j + d]) for d in range(1, k + 1))]


# Long series with ties, NaNs and infinities: pivots at block boundaries,
# and bars that beat their nearest neighbours but not farther ones.
@pytest.mark.parametrize("lookaround", [0, 1, 2, 3, 4, 7, 30])
@pytest.mark.parametrize("kind", ["walk", "ties"])
def test_pivots_of_a_long_series_follow_the_definition(lookaround, kind):
    r = np.random.default_rng(lookaround)
    values = np.cumsum(r.normal(0, 1, 3000)) if kind == "walk" else r.integers(0, 5, 3000).astype(float)
    values[r.integers(0, 3000, 40)] = nan
    values[r.integers(0, 3000, 10)] = math.inf
    values[r.integers(0, 3000, 10)] = -math.inf
    data = values.tolist()
    assert vm.find_peaks(values, lookaround).tolist() == pivots_by_definition(data, lookaround, lambda x, y: x > y)
    assert vm.find_troughs(values, lookaround).tolist() == pivots_by_definition(data, lookaround, lambda x, y: x < y)



@pytest.mark.parametrize("points, expected", [
    ([0, 1, 1, 3], [2.0, 1.0]),
    ([1, 2, 1, 4], [0.0, 3.0]),
    ([0, 0, 1, 2, 2, 4, 3, 6], [2.0, 0.0]),
    ([1, 2, 3], [0.0, 0.0]),
    ([1, 2, 3, 4, 5], [0.0, 0.0]),
    ([], [0.0, 0.0]),
])
def test_linear_regression(points, expected):
    result = vm.linear_regression(points)
    assert result.dtype == np.float64
    assert result.tolist() == pytest.approx(expected)


@pytest.mark.parametrize("values, deviation, expected", [
    ([10, 10.5, 12, 11], 0.1, [10, 10, 12, 12]),
    ([10, 10.5, 12, 11], 0, [10, 10.5, 12, 11]),
    ([10, 10.5, 12, 11], nan, [10, 10, 10, 10]),
    ([0, 5, 5], 0.5, [0, 5, 5]),
    ([0, 0, 5], 0, [0, 0, 5]),
    ([], 0.1, []),
])
def test_zig_zag_filter(values, deviation, expected):
    result = vm.zig_zag_filter(values, deviation)
    assert result.dtype == np.float64
    assert result.tolist() == expected


@pytest.mark.parametrize("fn, exc, message, note", [
    (lambda: vm.find_peaks([1.0]), TypeError, "find_peaks() missing 1 required positional argument: 'lookaround'",
     None),
    (lambda: vm.find_troughs([1.0], 1.0), TypeError, None, "lookaround"),
    (lambda: vm.find_peaks([1.0], None), TypeError, None, "lookaround"),
    (lambda: vm.find_peaks([1.0], -1), OverflowError, None, "lookaround"),
    (lambda: vm.find_peaks([1.0], 2**32), OverflowError, "out of range integral type conversion attempted",
     "lookaround"),
    (lambda: vm.find_peaks("abc", -1), ValueError, None, "values"),
    (lambda: vm.linear_regression([[0, 1], [1, 3]]), TypeError, None, "points"),
    (lambda: vm.zig_zag_filter([1.0], None), TypeError, None, "deviation"),
    (lambda: vm.zig_zag_filter([1.0], "0.1"), TypeError, None, "deviation"),
])
def test_building_block_errors(fn, exc, message, note):
    expect_error(fn, exc, message, note)
