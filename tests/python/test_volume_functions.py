import math
import os

import numpy as np
import pytest

import velmoric as vm
from helpers import expect_error

nan, inf = math.nan, math.inf

# Two bars: multipliers 0.5 and 1/3, typical prices 27.5/3 and 32/3.
H, L, C, V = [10.0, 12.0], [8.0, 9.0], [9.5, 11.0], [100.0, 200.0]
TP = [27.5 / 3, 32 / 3]


@pytest.mark.parametrize("fn, args, expected", [
    (vm.accumulation_distribution, (H, L, C, V), [50.0, 50 + 200 / 3]),
    (vm.chaikin_money_flow, (H, L, C, V), [0.5, (50 + 200 / 3) / 300]),
    (vm.chaikin_money_flow, (H, L, C, V, 1), [0.5, 1 / 3]),
    (vm.chaikin_money_flow, ([1, 1], [1, 1], [1, 1], [0, 0]), [0.0, 0.0]),
    (vm.anchored_vwap, (H, L, C, V), [TP[0], (TP[0] * 100 + TP[1] * 200) / 300]),
    (vm.anchored_vwap, (H, L, C, V, 1), [nan, TP[1]]),
    (vm.anchored_vwap, (H, L, C, V, 4294967295), [nan, nan]),
    (vm.anchored_vwap, ([10, 12], [10, 12], [10, 12], [0, 5]), [nan, 12.0]),
    (vm.anchored_vwap, ([10, 12], [10, 12], [10, 12], [1, -1]), [10.0, -inf]),
    # Midpoints 9 and 10.5, boxes 0.5 and 2/3; the first bar has no previous one, so no move.
    (vm.ease_of_movement, (H, L, [1e8, 2e8], 1), [0.0, 2.25]),
    (vm.ease_of_movement, (H, L, [1e8, 2e8], 2), [nan, 1.125]),
    (vm.ease_of_movement, (H, L, [1e8, 2e8]), [nan, nan]),
    (vm.ease_of_movement, ([10, nan, 12, 13], [8, 9, 9, 10], [1e8] * 4, 1), [0.0, 0.0, nan, 3.0]),
    (vm.force_index, ([10, 12, 11], [1, 2, 3], {"period": 1}), [0.0, 4.0, -3.0]),
    (vm.force_index, ([10, 12, 11], [1, 2, 3], [2]), [nan, 2.0, 2 / 3 - 2]),
    (vm.force_index, ([10, 12, 11], [1, 2, 3]), [nan, nan, nan]),
    # Typical prices 10, 9, 11: flows +10, -9, +11.
    (vm.mfi, ([10, 9, 11], [10, 9, 11], [10, 9, 11], [1, 1, 1]), [100.0, 100 - 900 / 19, 70.0]),
    (vm.mfi, ([10, 9, 11], [10, 9, 11], [10, 9, 11], [1, 1, 1], {"period": 1, "price_source": "close"}),
     [100.0, 0.0, 100.0]),
    (vm.mfi, ([10, 9], [10, 9], [10, 9], [0, 0]), [0.0, 0.0]),
    (vm.negative_volume_index, ([10, 11, 12, 6], [5, 4, 6, 6]), [1000.0, 1100.0, 1100.0, 550.0]),
    (vm.negative_volume_index, ([10, 11], [5, 4], 100), [100.0, 110.0]),
    (vm.negative_volume_index, ([10, 11], [nan, 4], None), [1000.0, 1100.0]),
    (vm.obv, ([1, 2, 2, 1], [10, 20, 30, 40]), [0.0, 20.0, 20.0, -20.0]),
    (vm.obv, ([1, nan, 2, 3], [10, 20, 30, 40]), [0.0, 0.0, 0.0, 40.0]),
    (vm.volume_price_trend, ([10, 11, 9.9], [5, 10, 20]), [0.0, 1.0, -1.0]),
    (vm.volume_price_trend, ([10, 0, 5], [1, 1, 1]), [0.0, -1.0, inf]),
    (vm.vwap, ([3, 6, 9], [0, 0, 0], [3, 3, 3], [1, 1, 2]), [3.0, 3.0, 3.0]),
    (vm.vwap, ([3, 6, 9], [0, 0, 0], [3, 3, 3], [1, 1, 2], {"priceSource": "hlc3"}), [2.0, 2.5, 3.25]),
    (vm.vwap, ([3, 6, 9], [0, 0, 0], [3, 3, 3], [1, 1, 2], {"price_source": "HLC3"}), [3.0, 3.0, 3.0]),
    (vm.vwap, ([1, 3, 5, 7],) * 3 + ([1, 1, 1, 1], {"period": 2}), [1.0, 2.0, 4.0, 6.0]),
    (vm.vwap, ([1, 3, 5, 7],) * 3 + ([1, 1, 1, 1], {"anchored": True}), [1.0, 2.0, 3.0, 4.0]),
    (vm.vwap, ([1, 3, 5, 7],) * 3 + ([1, 1, 1, 1], {"anchored": True, "session_length": 2}), [1.0, 2.0, 5.0, 6.0]),
    (vm.vwap, ([1, 3, 5, 7],) * 3 + ([1, 1, 1, 1], [0, None, None, None]), [0.0, 0.0, 0.0, 0.0]),
])
def test_hand_checked_values(fn, args, expected):
    result = fn(*args)
    assert result.dtype == np.float64 and result.ndim == 1
    assert result.tolist() == pytest.approx(expected, nan_ok=True, rel=1e-12)


@pytest.mark.parametrize("volumes, config, expected", [
    ([1, 1, 1, 10], {"period": 3}, [False, False, False, True]),
    ([1, 1, 1, 10], [3, 1.5], [False, False, False, True]),
    ([1, 1, 1, 3], {"period": 3, "multiplier": 2}, [False, False, False, False]),
    ([1, 2, 3, 4], {"period": 1, "multiplier": 0}, [True] * 4),
    ([5, 5, nan, 5, 5, 5], {"period": 2, "multiplier": 0}, [False, True, False, False, True, True]),
    ([1.0] * 5, None, []),
    ([1.0] * 20 + [3.0], {}, [False] * 20 + [True]),
])
def test_volume_surge(volumes, config, expected):
    for fn in (vm.volume_surge, vm.vs):
        result = fn(volumes, config)
        assert result.dtype == np.bool_ and result.ndim == 1
        assert result.tolist() == expected


@pytest.mark.parametrize("highs, lows, volumes, bins, levels, bin_volumes, nodes", [
    # The top bin holds the highest high, so every bar's whole volume is placed.
    ([2, 3], [1, 2], [10, 20], 1, [1.0], [30.0], (1.0, 1.0, 1.0)),
    ([2, 3], [1, 3], [10, 20], 2, [1.0, 2.0], [5.0, 25.0], (2.0, 1.0, 2.0)),
    ([4, 4], [4, 4], [1, 2], 7, [4.0], [3.0], (4.0, 4.0, 4.0)),
    ([10, 10], [0, 5], [0, 0], 2, [0.0, 5.0], [0.0, 0.0], (0.0, 0.0, 0.0)),
    ([10, 4.9], [0, 0], [2, 6], 2, [0.0, 5.0], [7.0, 1.0], (0.0, 5.0, 0.0)),
])
def test_volume_profile(highs, lows, volumes, bins, levels, bin_volumes, nodes):
    result = vm.volume_profile(highs, lows, volumes, bins)
    assert list(result) == ["high_volume_node", "low_volume_node", "point_of_control", "price_levels", "volumes"]
    assert result["price_levels"].tolist() == pytest.approx(levels)
    assert result["volumes"].tolist() == pytest.approx(bin_volumes)
    assert (result["high_volume_node"], result["low_volume_node"], result["point_of_control"]) == nodes


def test_volume_profile_defaults_and_non_finite_levels():
    result = vm.volume_profile(np.linspace(2, 3, 10), np.linspace(1, 2, 10), np.ones(10))
    assert len(result["price_levels"]) == len(result["volumes"]) == 50
    assert result["volumes"].sum() == pytest.approx(10.0)
    assert vm.volume_profile([2, 3], [1, 2], [1, 1], None)["price_levels"].size == 50
    # An infinite high makes the width infinite: non-finite levels read as NaN and None.
    wide = vm.volume_profile([2, inf], [1, 2], [1, 1], 2)
    assert np.isnan(wide["price_levels"]).all()
    assert wide["volumes"].tolist() == [2.0, 0.0]
    assert [wide[k] for k in ("high_volume_node", "low_volume_node", "point_of_control")] == [None] * 3


ALIASES = [
    (vm.accumulation_distribution, vm.ad, 4, ()),
    (vm.chaikin_money_flow, vm.cmf, 4, (3,)),
    (vm.ease_of_movement, vm.emv, 3, (3,)),
    (vm.force_index, vm.fi, 2, ({"period": 3},)),
    (vm.mfi, vm.money_flow_index, 4, ({"period": 3},)),
    (vm.negative_volume_index, vm.nvi, 2, (50.0,)),
    (vm.obv, vm.on_balance_volume, 2, ()),
    (vm.volume_price_trend, vm.vpt, 2, ()),
    (vm.vwap, vm.volume_weighted_average_price, 4, ({"period": 3},)),
]


@pytest.mark.parametrize("fn, alias, arrays, extra", ALIASES)
def test_aliases_share_their_partners_behaviour(fn, alias, arrays, extra, ohlcv):
    columns = {4: ("highs", "lows", "closes", "volumes"), 3: ("highs", "lows", "volumes"), 2: ("closes", "volumes")}
    args = [ohlcv[k] for k in columns[arrays]] + list(extra)
    assert np.array_equal(fn(*args), alias(*args), equal_nan=True)
    name = alias.__name__
    with pytest.raises(TypeError, match=rf"^{name}\(\) missing {arrays} required positional arguments"):
        alias()


def test_defaults_equal_their_explicit_forms(ohlcv):
    h, l, c, v = (ohlcv[k] for k in ("highs", "lows", "closes", "volumes"))
    assert np.array_equal(vm.cmf(h, l, c, v, None), vm.chaikin_money_flow(h, l, c, v, 20))
    assert np.array_equal(vm.ease_of_movement(h, l, v), vm.ease_of_movement(h, l, v, 14), equal_nan=True)
    forces = [vm.force_index(c, v), vm.force_index(c, v, None), vm.fi(c, v, {}), vm.force_index(c, v, {"period": 13})]
    for other in forces[1:]:
        assert np.array_equal(forces[0], other, equal_nan=True)
    assert np.isnan(forces[0][:12]).all() and not np.isnan(forces[0][12:]).any()
    assert np.array_equal(vm.mfi(h, l, c, v), vm.mfi(h, l, c, v, [14, None]))
    assert np.array_equal(vm.vwap(h, l, c, v), vm.vwap(h, l, c, v, {"period": 14, "anchored": False}))
    assert np.array_equal(vm.anchored_vwap(h, l, c, v), vm.anchored_vwap(h, l, c, v, 0))
    assert np.array_equal(vm.negative_volume_index(c, v), vm.negative_volume_index(c, v, 1000))
    assert np.array_equal(vm.volume_surge(v), vm.vs(v, {"period": 20, "multiplier": 2.0}))


A = [1.0, 2.0, 3.0, 4.0, 5.0]
A4 = A[:4]


@pytest.mark.parametrize("fn, exc, message, note", [
    (lambda: vm.ad(), TypeError,
     "ad() missing 4 required positional arguments: 'highs', 'lows', 'closings', and 'volumes'", None),
    (lambda: vm.obv(A, A, A), TypeError, "obv() takes 2 positional arguments but 3 were given", None),
    (lambda: vm.cmf(A, A, A, A, period=1, window=2), TypeError, "cmf() got an unexpected keyword argument 'window'",
     None),
    (lambda: vm.ad(A, [[1.0]], A, A), TypeError, None, "lows"),
    (lambda: vm.vwap(A, A, A, "x"), ValueError, None, "volumes"),
    # Scalars and the configuration are taken before the lengths are compared.
    (lambda: vm.cmf([], [], [], [], "20"), TypeError, None, "period"),
    (lambda: vm.chaikin_money_flow(A, A, A, A, 20.0), TypeError, None, "period"),
    (lambda: vm.emv(A, A, A, -1), OverflowError, None, "period"),
    (lambda: vm.anchored_vwap([], A, A, A, 2.0), TypeError, None, "anchor_index"),
    (lambda: vm.anchored_vwap(A, A, A, A, 2**32), OverflowError, "out of range integral type conversion attempted",
     "anchor_index"),
    (lambda: vm.nvi([], A, "x"), TypeError, None, "start"),
    (lambda: vm.volume_profile([], A, A, 1.5), TypeError, None, "bins"),
    (lambda: vm.force_index([], A, {1: 2}), ValueError, "dict keys must be strings", "config"),
    (lambda: vm.mfi(A, A, A, [], object()), ValueError,
     "unsupported Python object; expected a JSON-compatible value", "config"),
    # Lengths before any parameter check.
    (lambda: vm.cmf(A, A, A4, A, 0), ValueError, "closings has length 4, expected 5", None),
    (lambda: vm.force_index(A, A4, {"period": 0}), ValueError, "volumes has length 4, expected 5", None),
    (lambda: vm.volume_profile([], A, A, 0), ValueError, "highs must not be empty", None),
    (lambda: vm.vwap(A, A, [], A4), ValueError, "closings must not be empty", None),
    (lambda: vm.obv([1, 2, 3], [1, 2]), ValueError, "volumes has length 2, expected 3", None),
    (lambda: vm.volume_surge([], {"period": 0}), ValueError, "volumes must not be empty", None),
    (lambda: vm.emv(A, A, A4), ValueError, "volumes has length 4, expected 5", None),
    # Zero counts.
    (lambda: vm.cmf(A, A, A, A, 0), ValueError, "period must be greater than zero", None),
    (lambda: vm.ease_of_movement(A, A, A, 0), ValueError, "period must be greater than zero", None),
    (lambda: vm.volume_profile(A, A, A, 0), ValueError, "bins must be greater than zero", None),
    (lambda: vm.fi(A, A, {"period": 0, "other": 1}), ValueError, "period must be greater than zero", None),
    (lambda: vm.fi(A, A, {"period_": 0}), ValueError, "period must be greater than zero", None),
    (lambda: vm.mfi(A, A, A, A, {"period": 0, "priceSource": 1}), ValueError, "period must be greater than zero",
     None),
    (lambda: vm.volume_surge(A, {"period": 0, "signal_period": 3}), ValueError, "period must be greater than zero",
     None),
    # A zero given by position is refused as well.
    (lambda: vm.force_index(A, A, [0]), ValueError, "period must be greater than zero", None),
    (lambda: vm.money_flow_index(A, A, A, A, [0, None]), ValueError, "period must be greater than zero", None),
    (lambda: vm.vs(A, [0, 2]), ValueError, "period must be greater than zero", None),
    # The readers.
    (lambda: vm.fi(A, A, {"Period": 5}), ValueError, "invalid config: unknown field `Period`, expected `period`",
     None),
    (lambda: vm.fi(A, A, {"period": 14.0}), ValueError,
     "invalid config: invalid type: floating point `14.0`, expected u32", None),
    (lambda: vm.fi(A, A, {"period": 4294967296}), ValueError,
     "invalid config: invalid value: integer `4294967296`, expected u32", None),
    (lambda: vm.fi(A, A, [1, 2]), ValueError, "invalid config: invalid length 2, expected fewer elements in array",
     None),
    (lambda: vm.mfi(A, A, A, A, {"priceSource": 5}), ValueError,
     "invalid config: invalid type: integer `5`, expected a string", None),
    (lambda: vm.mfi(A, A, A, A, [20]), ValueError,
     "invalid config: invalid length 1, expected struct MFIConfig with 2 elements", None),
    (lambda: vm.mfi(A, A, A, A, "fast"), ValueError,
     'invalid config: invalid type: string "fast", expected struct MFIConfig', None),
    (lambda: vm.vs(A, {"signal_period": 3}), ValueError,
     "invalid config: unknown field `signalPeriod`, expected `period` or `multiplier`", None),
    (lambda: vm.vs(A, {"period": 0.0}), ValueError,
     "invalid config: invalid type: floating point `0.0`, expected u32", None),
    (lambda: vm.vwap(A, A, A, A, {"window": 5}), ValueError,
     "invalid config: unknown field `window`, expected one of `period`, `priceSource`, `anchored`, `sessionLength`",
     None),
    (lambda: vm.vwap(A, A, A, A, {"anchored": "yes"}), ValueError,
     'invalid config: invalid type: string "yes", expected a boolean', None),
    (lambda: vm.vwap(A, A, A, A, {"sessionLength": -1}), ValueError,
     "invalid config: invalid value: integer `-1`, expected u32", None),
])
def test_errors_in_order(fn, exc, message, note):
    expect_error(fn, exc, message, note)


def test_inputs_are_never_written_and_results_are_fresh(ohlcv):
    h, l, c, v = (ohlcv[k].copy() for k in ("highs", "lows", "closes", "volumes"))
    out = vm.vwap(h, l, c, v)
    out[:] = 0
    assert np.array_equal(h, ohlcv["highs"]) and np.array_equal(v, ohlcv["volumes"])
    assert not np.shares_memory(vm.obv(c, v), c)
    # Lists of ints, reversed and stepped views are read in their logical order.
    closes, volumes = np.array([1.0, 2, 2, 1])[::-1][::-1], np.arange(10.0, 90, 10)[::2]
    assert vm.obv(closes, volumes).tolist() == vm.obv([1, 2, 2, 1], [10, 30, 50, 70]).tolist() == [0, 30, 30, -40]


def test_ad_follows_its_rule_bar_by_bar_through_odd_ranges():
    # two bars to a register: zero, tiny and negative ranges and NaN in
    # either lane, odd and even lengths
    rng = np.random.default_rng(9)
    for n in (1, 2, 3, 200, 201):
        c = 100 + np.cumsum(rng.normal(0, 1, n))
        h, l, v = c + rng.random(n), c - rng.random(n), rng.random(n) * 1e4
        for at, move in ((rng.integers(0, n, 3), 0.0), (rng.integers(0, n, 2), 1e-11), (rng.integers(0, n, 2), -0.5)):
            h[at] = l[at] + move
        h[rng.integers(0, n, 1)] = nan
        want, total = [], 0.0
        for i in range(n):
            span = h[i] - l[i]
            total += (((c[i] - l[i]) - (h[i] - c[i])) / span if abs(span) > 1e-10 else 0.0) * v[i]
            want.append(total)
        np.testing.assert_array_equal(vm.ad(h, l, c, v), want)


def test_obv_follows_its_rule_bar_by_bar_through_odd_values():
    # two bars to a register: odd and even lengths, NaN and infinite volumes
    # and NaN closes in either lane, runs of equal closes
    rng = np.random.default_rng(8)
    for n in (1, 2, 3, 200, 201):
        c = np.round(rng.normal(100, 1, n), 1)
        v = rng.random(n) * 1000
        c[rng.integers(0, n, 2)] = nan
        v[rng.integers(0, n, 2)] = nan
        v[rng.integers(0, n, 1)] = inf
        want, total = [0.0], 0.0
        for i in range(1, n):
            if c[i] > c[i - 1]:
                total += v[i]
            elif c[i] < c[i - 1]:
                total -= v[i]
            want.append(total)
        np.testing.assert_array_equal(vm.obv(c, v), want)


@pytest.mark.skipif(os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") > 64 << 30,
                    reason="the bins could be held")
def test_volume_profile_with_more_bins_than_memory_is_a_memory_error():
    with pytest.raises(MemoryError):
        vm.volume_profile([2.0, 3.0], [1.0, 2.0], [1.0, 1.0], 4294967295)


@pytest.mark.parametrize("n", [(1 << 17) - 1, (1 << 17) + 3, 300_001])
def test_long_lines_match_their_definitions(n):
    # a long result is written by another road than a short one
    rng = np.random.default_rng(n)
    c = 100 * np.exp(np.cumsum(rng.normal(0, 0.01, n)))
    h, l, v = c * (1 + rng.random(n) / 50), c * (1 - rng.random(n) / 50), rng.random(n) * 1e6
    h[::97] = l[::97]  # no range: no flow
    rng_hl = h - l
    flow = np.where(np.abs(rng_hl) > 1e-10, ((c - l) - (h - c)) / np.where(rng_hl == 0, 1, rng_hl), 0.0) * v
    assert np.array_equal(vm.accumulation_distribution(h, l, c, v), np.cumsum(flow))
    roc = vm.price_rate_of_change(c, {"period": 5})
    assert np.array_equal(roc[5:], (c[5:] / c[:-5] + -1.0) * 100.0) and not roc[:5].any()


def with_one_sided_windows(period, kind, n=6000, seed=11):
    """Bars of a walk with stretches of exactly `period` bars whose typical
    price only rises (no flow out), only falls (no flow in) or that do not
    trade, ending at bars spread over every offset to the 64-bar words the
    kernel marks them in; the stretches' last bars."""
    rng = np.random.default_rng(seed)
    closes = 100 + np.cumsum(rng.standard_normal(n))
    volumes = rng.uniform(1e3, 5e3, n)
    ends = np.arange(period + 30, n - 1, period + 61)
    for end in ends:
        start = end + 1 - period
        if kind == "none":
            volumes[start:end + 1] = 0.0
        else:
            sign = 1.0 if kind == "rising" else -1.0
            closes[start:end + 1] = closes[start - 1] + sign * np.cumsum(rng.uniform(0.1, 1.0, period))
    return closes, volumes, ends


# A window of bars without a flow to one side sums to 0 on that side; the
# running sums carry the rounding of the walk's flows before it.
@pytest.mark.parametrize("kind, want", [("rising", 100.0), ("falling", 0.0), ("none", 0.0)])
@pytest.mark.parametrize("period", [5, 14, 63, 64, 65, 130])
def test_mfi_of_each_window_without_a_flow_to_one_side(kind, want, period):
    closes, volumes, ends = with_one_sided_windows(period, kind)
    got = vm.mfi(closes, closes, closes, volumes, {"period": period})
    np.testing.assert_array_equal(got[ends], np.full(len(ends), want))
