import math

import numpy as np
import pytest

import velmoric

NAN = math.nan


def raises(message, fn, *args, exc=ValueError):
    with pytest.raises(exc) as info:
        fn(*args)
    assert str(info.value) == message


@pytest.fixture
def pair(ohlcv):
    return ohlcv["closes"], ohlcv["highs"]


@pytest.mark.parametrize("name, arrays, config, first", [
    ("cointegration", 2, None, 60),
    ("cointegration", 2, {"period": 5, "beta_period": 3}, 4),
    ("correlation", 2, None, 13),
    ("pearson_correlation", 2, {"period": 3}, 2),
    ("percent_rank", 1, None, 14),
    ("percentile_linear_interpolation", 1, None, 13),
    ("percentile_nearest_rank", 1, {"period": 3}, 2),
    ("mcclellan_oscillator", 2, None, 38),
    ("advance_decline_line", 2, None, 0),
    ("value_when", 2, None, 0),
])
def test_warmup(pair, name, arrays, config, first):
    args = list(pair[:arrays]) + ([] if name in ("advance_decline_line", "mcclellan_oscillator") else [config])
    out = getattr(velmoric, name)(*args)
    assert out.dtype == np.float64 and out.shape == (300,)
    assert np.isnan(out[:first]).all() and np.isfinite(out[first:]).all()


RISING = [1.0, 2, 3, 4, 5, 6]

VALUES = [
    ("advance_decline_line", ([10, 5, 5, 8], [5, 10, 5, 2]), [1, 0, 0, 1]),
    ("advance_decline_line", ([10, NAN, 5, 1], [5, 1, NAN, 2]), [1, 1, 1, 0]),
    ("advance_decline_line", ([3], [4]), [-1]),
    ("value_when", ([0, 1, 0, 0, 1, 0], [10, 11, 12, 13, 14, 15]), [NAN, 11, 11, 11, 14, 14]),
    ("value_when", ([0, 1, 0, 0, 1, 0], [10, 11, 12, 13, 14, 15], {"occurrence": 2}), [NAN] * 4 + [11, 11]),
    ("value_when", ([0, 1, 0, 0, 1, 0], [10, 11, 12, 13, 14, 15], [0]), [NAN] * 6),
    ("value_when", ([0, 0, -0.0], [1, 2, 3]), [NAN] * 3),
    ("value_when", ([NAN, 0, 1], [NAN, 2, 3]), [NAN, NAN, 3]),
    ("value_when", ([NAN, 0, 1], [5, 2, 3], {"occurrence": 2}), [NAN, NAN, 5]),
    ("value_when", ([True, False, True], [5, 2, 3]), [5, 5, 3]),
    ("percent_rank", ([1, 2, 3, 4, 2], {"period": 4}), [NAN] * 4 + [50]),
    ("percent_rank", (RISING, [2]), [NAN, NAN, 100, 100, 100, 100]),
    ("percent_rank", (RISING[::-1], [2]), [NAN, NAN, 0, 0, 0, 0]),
    ("percent_rank", ([3, 3, 3], [1]), [NAN, 100, 100]),
    ("percent_rank", ([1, NAN, 2, 0, 5], [2]), [NAN, NAN, 100, 0, 100]),
    ("percent_rank", ([1, 2, 3], [3]), [NAN] * 3),
    ("percentile_linear_interpolation", ([1, 2, 3, 4], {"period": 4, "percentage": 25}), [NAN] * 3 + [1.5]),
    ("percentile_nearest_rank", ([1, 2, 3, 4], {"period": 4, "percentage": 25}), [NAN] * 3 + [1]),
    ("percentile_linear_interpolation", ([4, 1, 3, 2, 9], [3, 150]), [NAN, NAN, 4, 3, 9]),
    ("percentile_nearest_rank", ([4, 1, 3, 2, 9], [3, -10]), [NAN, NAN, 1, 1, 2]),
    ("percentile_linear_interpolation", ([4, 1, 3, 2, 9], [1, 37.5]), [4, 1, 3, 2, 9]),
    ("percentile_nearest_rank", ([4, 1, 3, 2, 9], [1, None]), [4, 1, 3, 2, 9]),
    ("percentile_linear_interpolation", ([1, 2, 3], None), [NAN] * 3),
    ("percentile_nearest_rank", ([0.0, -0.0], [2, 0]), [NAN, -0.0]),
    ("correlation", ([1, 2, 4, 3], [5, 7, 11, 9], [3]), [NAN, NAN, 1, 1]),
    ("pearson_correlation", ([1, 2, 4, 3], [-1, -2, -4, -3], [3]), [NAN, NAN, -1, -1]),
    ("correlation", ([1, 2, 4, 3], [5, 5, 5, 5], [3]), [NAN, NAN, 0, 0]),
    ("correlation", ([1, 2, 4, 3], [1, 2, 2, 3], [2]), [NAN, 1, 0, -1]),
    ("correlation", ([1, 2, 4, 3], [1, 3, 2, 4], [1]), [NAN] * 4),
    ("correlation", ([1, NAN, 4, 3], [1, 3, 2, 4], [3]), [NAN, NAN, 1, -1]),
    ("correlation", ([1, 2, 3], [1, 2, 3]), [NAN] * 3),
]


@pytest.mark.parametrize("name, args, want", VALUES)
def test_values(name, args, want):
    got, want = getattr(velmoric, name)(*args), np.asarray(want, dtype=float)
    assert got.dtype == np.float64
    np.testing.assert_allclose(got, want, rtol=1e-12, atol=1e-12)
    zero = want == 0
    np.testing.assert_array_equal(np.signbit(got[zero]), np.signbit(want[zero]))


@pytest.mark.parametrize("percentage", [0, 10, 25, 50, 62.5, 90, 100])
@pytest.mark.parametrize("period", [1, 2, 7, 14])
def test_percentiles_agree_with_numpy(ohlcv, period, percentage):
    values = np.round(ohlcv["closes"], 1)  # ties
    windows = np.lib.stride_tricks.sliding_window_view(values, period)
    q = percentage / 100
    lin = velmoric.percentile_linear_interpolation(values, {"period": period, "percentage": percentage})
    near = velmoric.percentile_nearest_rank(values, [period, percentage])
    assert np.isnan(lin[:period - 1]).all() and np.isnan(near[:period - 1]).all()
    np.testing.assert_allclose(lin[period - 1:], np.percentile(windows, 100 * q, axis=1, method="hazen"), rtol=1e-13)
    np.testing.assert_array_equal(near[period - 1:], np.percentile(windows, 100 * q, axis=1, method="inverted_cdf"))


def test_percentage_forms_agree(ohlcv):
    values = ohlcv["closes"]
    for fn in (velmoric.percentile_linear_interpolation, velmoric.percentile_nearest_rank):
        np.testing.assert_array_equal(fn(values, {"percentage": 90}), fn(values, {"percentage": 90.0}))
        np.testing.assert_array_equal(fn(values, {"percentage": math.nan}), fn(values))


def test_cointegration_of_two_spreads():
    rng = np.random.default_rng(3)
    b = np.cumsum(rng.normal(size=61)) + 50
    a = 2 * b + rng.normal(size=61)
    assert np.isnan(velmoric.cointegration(a[:60], b[:60])).all()
    out = velmoric.cointegration(a, b)
    assert np.isnan(out[:60]).all() and abs(abs(out[60]) - 1 / math.sqrt(2)) < 1e-12
    for config in ({"period": 1}, {"betaPeriod": 1}, {"period": 70}):
        assert np.isnan(velmoric.cointegration(a, b, config)).all()
    flat = velmoric.cointegration(a, np.full(61, 3.0), [5, 5])
    assert np.isnan(flat).all()


def test_mcclellan_oscillator():
    net = np.zeros(39)
    net[38] = 40
    out = velmoric.mcclellan_oscillator(net + 5, np.full(39, 5.0))
    assert np.isnan(out[:38]).all()
    assert out[38] == pytest.approx(4 - 40 / 39, abs=1e-12)  # 40 x 2/20 against the 39-bar mean
    for adv, dec in ((np.full(50, 7.0), np.full(50, 7.0)), (np.full(50, 9.0), np.full(50, 4.0))):
        np.testing.assert_allclose(velmoric.mcclellan_oscillator(adv, dec)[38:], 0, atol=1e-12)


@pytest.mark.parametrize("name, args, message", [
    ("cointegration", ([1.0] * 70, [1.0] * 70, {"period": 0}), "Period must be greater than 0, got 0"),
    ("cointegration", ([1.0] * 70, [1.0] * 70, {"beta_period": 0}), "Period must be greater than 0, got 0"),
    ("cointegration", ([1.0] * 70, [1.0] * 70, {"period": 20, "betaPeriod": 60, "other": 1}),
     "invalid config: unknown field `other`, expected `period` or `betaPeriod`"),
    ("cointegration", ([1.0], [1.0], [20]),
     "invalid config: invalid length 1, expected struct CointegrationConfig with 2 elements"),
    ("cointegration", ([1.0, 2], [1.0], {"bogus": 1}), "values2 has length 1, expected 2"),
    ("cointegration", ([], [1.0], None), "values1 must not be empty"),
    ("correlation", ([1.0], [1.0], {"period": 0}), "Period must be greater than 0, got 0"),
    ("pearson_correlation", ([1.0], [1.0], {"period": 2.0}),
     "invalid config: invalid type: floating point `2.0`, expected u32"),
    ("pearson_correlation", ([1.0], [], None), "values2 must not be empty"),
    ("correlation", ([1.0], [1.0], "p"), 'invalid config: invalid type: string "p", expected struct CorrelationConfig'),
    ("percent_rank", ([1.0], {"period": 0}), "Period must be greater than 0, got 0"),
    ("percent_rank", ([1.0], []), "invalid config: invalid length 0, expected struct PercentRankConfig with 1 element"),
    ("percent_rank", ([], {"period": 0}), "values must not be empty"),
    ("percentile_linear_interpolation", ([1.0, NAN], {"period": 0}), "Period must be greater than 0, got 0"),
    ("percentile_nearest_rank", ([1, 2, 3, NAN, 5], None), "Input contains a non-finite value (NaN or Infinity)"),
    ("percentile_linear_interpolation", ([1, math.inf], {"period": 1}), "Input contains a non-finite value (NaN or Infinity)"),
    ("percentile_linear_interpolation", ([1.0], {"period": 14.0}),
     "invalid config: invalid type: floating point `14.0`, expected u32"),
    ("percentile_nearest_rank", ([1.0], {"percentage": "5"}), 'invalid config: invalid type: string "5", expected f64'),
    ("percentile_nearest_rank", ([1.0], {"rank": 1}),
     "invalid config: unknown field `rank`, expected `period` or `percentage`"),
    ("percentile_nearest_rank", ([1.0], [14]),
     "invalid config: invalid length 1, expected struct PercentileNearestRankConfig with 2 elements"),
    ("percentile_linear_interpolation", ([1.0], [14]),
     "invalid config: invalid length 1, expected struct PercentileLinearInterpolationConfig with 2 elements"),
    ("percentile_linear_interpolation", ([], {"period": 0}), "values must not be empty"),
    ("value_when", ([1.0], [1.0], {"occurrence": -1}), "invalid config: invalid value: integer `-1`, expected u32"),
    ("value_when", ([1.0], [1.0], {"count": 1}), "invalid config: unknown field `count`, expected `occurrence`"),
    ("value_when", ([1.0, 2.0], [1.0], None), "source has length 1, expected 2"),
    ("value_when", ([], [], None), "condition must not be empty"),
    ("advance_decline_line", ([1.0], [1.0, 2.0]), "declines has length 2, expected 1"),
    ("advance_decline_line", ([], []), "advances must not be empty"),
    ("mcclellan_oscillator", ([1.0] * 38, [1.0] * 38), "Advances and declines arrays must have at least 39 data points"),
    ("mcclellan_oscillator", ([1.0] * 20, [NAN] * 20), "Advances and declines arrays must have at least 39 data points"),
    ("mcclellan_oscillator", ([1.0] * 39, [1.0] * 38 + [NAN]), "Input contains a non-finite value (NaN or Infinity)"),
    ("mcclellan_oscillator", ([1.0] * 39, [1.0] * 40), "declines has length 40, expected 39"),
])
def test_refusals(name, args, message):
    raises(message, getattr(velmoric, name), *args)


def test_breadth_functions_take_no_config():
    for fn in (velmoric.advance_decline_line, velmoric.mcclellan_oscillator):
        with pytest.raises(TypeError, match="takes 2 positional arguments but 3 were given"):
            fn([1.0], [1.0], None)


def test_pearson_correlation_is_correlation(pair):
    for config in (None, {"period": 5}, [30]):
        np.testing.assert_array_equal(velmoric.pearson_correlation(*pair, config), velmoric.correlation(*pair, config))
    raises("pearson_correlation() missing 1 required positional argument: 'values2'", velmoric.pearson_correlation,
           [1.0], exc=TypeError)
