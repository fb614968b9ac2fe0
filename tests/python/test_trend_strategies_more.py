"""The trend strategies on oscillators, directional movement, stops, price
levels and the ALMA, HMA, regression and vortex lines, as Python reaches
them through run_strategy."""
import numpy as np
import pytest

import velmoric as vm

IDS = ["kdj", "larsson", "balance_of_power", "chande_forecast_oscillator", "adx", "dmi", "lin_reg_slope",
       "aroon", "parabolic_sar", "super_trend", "pivot_points", "typical_price", "fibonacci_retracement",
       "alma_crossover", "alma_hma_divergence", "hma_trend", "lin_reg_channel", "vortex"]

# The forecast oscillator stays within a few percent on these prices.
CONFIGS = {"chande_forecast_oscillator": {"overbought": 0.5, "oversold": -0.5}}


@pytest.mark.parametrize("sid", IDS)
def test_every_series_of_the_input_runs(sid, ohlcv):
    out = vm.run_strategy(sid, ohlcv, CONFIGS.get(sid))
    assert out.dtype == np.int8 and out.shape == ohlcv["closes"].shape
    assert set(np.unique(out)) <= {-1, 0, 1} and np.count_nonzero(out) > 0


def test_the_trend_category_holds_all_29():
    listed = vm.get_strategies_by_category("trend")
    assert len(listed) == 29
    assert set(IDS) <= {s["id"] for s in listed}
    assert vm.get_strategy_by_id("larsson")["default_timeframes"] == ["4h", "1d"]


@pytest.mark.parametrize("sid, snake, camel", [
    ("larsson", {"use_consolidating_filter": 0, "signal_offset": 1}, {"useConsolidatingFilter": 0, "signalOffset": 1}),
    ("alma_hma_divergence", {"divergence_threshold": 0.5}, {"divergenceThreshold": 0.5}),
    ("dmi", {"period_adx": 10, "adx_threshold": 20}, {"periodAdx": 10, "adxThreshold": 20.0}),
    # A non-finite number arrives as an absent key.
    ("lin_reg_channel", {"offset": float("nan")}, {"offset": 0.0}),
    ("fibonacci_retracement", {"fib_level": float("inf"), "period": 10}, {"fibLevel": 0.618, "period": 10}),
])
def test_snake_case_keys_and_absent_values(sid, snake, camel, ohlcv):
    assert np.array_equal(vm.run_strategy(sid, ohlcv, snake), vm.run_strategy(sid, ohlcv, camel))


@pytest.mark.parametrize("sid, data, config, message", [
    ("kdj", {"closes": list(range(1, 31)), "highs": list(range(1, 32))}, None,
     "Arrays must have equal length: Array at index 1 has length 30, expected 31"),
    ("pivot_points", {"closes": list(range(1, 41)), "highs": list(range(1, 31)), "lows": list(range(1, 31))}, None,
     "Arrays must have equal length: Array at index 2 has length 40, expected 30"),
    ("typical_price", {"closes": [1.0]}, {"period": 14},
     "Config error: Invalid config for TypicalPriceConfig: unknown field `period`, there are no fields"),
    ("larsson", {"closes": [1.0]}, {"use_consolidating_filter": True},
     "Config error: Invalid config for LarssonConfig: invalid type: boolean `true`, expected i32"),
    ("hma_trend", {"closes": list(range(1, 22))}, None, "Insufficient data: Insufficient data for HMA Trend strategy"),
    ("chande_forecast_oscillator", {"closes": [1.0, float("nan")] * 10}, None, "closes must be an array of numbers"),
])
def test_errors_read_as_value_errors(sid, data, config, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(sid, data, config)
    assert str(info.value) == message


def test_defaults_publish_params_and_bounds():
    defaults = vm.get_strategy_defaults()
    assert defaults["typical_price"]["params"] == {}
    empty = defaults["balance_of_power"]["optimization_bounds"]
    assert isinstance(empty, np.ndarray) and empty.dtype == np.float64 and empty.size == 0
    larsson = defaults["larsson"]["params"]
    assert larsson == {"consolidatingLookback": 10, "consolidatingThresholdPct": 0.02, "signalOffset": 0,
                       "useConsolidatingFilter": 1}
    assert type(larsson["signalOffset"]) is int
    assert [b["param_name"] for b in defaults["lin_reg_channel"]["optimization_bounds"]] == ["period", "offset"]
    assert defaults["lin_reg_channel"]["optimization_bounds"][1]["min"] == -2.0
