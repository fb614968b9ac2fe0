"""The trend strategies as Python reaches them through run_strategy."""
import numpy as np
import pytest

import velmoric as vm

TREND_IDS = ["ma_crossover", "sma_vwap_crossover", "vwma", "wma_confirmation", "wma_momentum",
             "dual_kama_crossover", "kama_slope", "kama_trend", "absolute_price_oscillator", "macd",
             "macd_crossover"]


@pytest.mark.parametrize("sid", TREND_IDS)
def test_every_series_of_the_input_runs(sid, ohlcv):
    out = vm.run_strategy(sid, ohlcv)
    assert out.dtype == np.int8 and out.shape == ohlcv["closes"].shape
    assert set(np.unique(out)) <= {-1, 0, 1} and np.count_nonzero(out) > 0


@pytest.mark.parametrize("sid, snake, camel", [
    # The bounds name these parameters in snake_case; the runner camelises them.
    ("dual_kama_crossover", {"fast_period": 3, "slow_period": 10}, {"fastPeriod": 3, "slowPeriod": 10}),
    ("kama_slope", {"consecutive_bars": 2}, {"consecutiveBars": 2}),
    ("kama_trend", {"er_threshold": 0.1}, {"erThreshold": 0.1}),
    ("sma_vwap_crossover", {"session_length": 60, "price_source": "close"}, {"sessionLength": 60, "priceSource": "close"}),
    # A non-finite number arrives as an absent key.
    ("wma_confirmation", {"threshold": float("nan")}, {"threshold": 0.001}),
])
def test_snake_case_keys_and_absent_values(sid, snake, camel, ohlcv):
    got = vm.run_strategy(sid, {"closes": ohlcv["closes"]}, snake)
    assert np.array_equal(got, vm.run_strategy(sid, {"closes": ohlcv["closes"]}, camel))


@pytest.mark.parametrize("sid, config, message", [
    ("ma_crossover", {"fast_period": 14.0},
     "Config error: Invalid config for MaCrossoverConfig: invalid type: floating point `14.0`, expected u32"),
    ("ma_crossover", {"FastPeriod": 5},
     "Config error: Invalid config for MaCrossoverConfig: unknown field `FastPeriod`, expected `fastPeriod` or `slowPeriod`"),
    ("kama_slope", {"consecutive_bars": 51}, "Validation error: consecutive_bars must be between 1 and 50"),
    ("macd", None, "Insufficient data: Insufficient data for MACD strategy"),
])
def test_errors_read_as_value_errors(sid, config, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(sid, {"closes": list(range(1, 31))}, config)
    assert str(info.value) == message


def test_defaults_publish_params_and_bounds():
    defaults = vm.get_strategy_defaults()
    wma = defaults["wma_confirmation"]
    assert list(wma) == ["optimization_bounds", "params"]
    assert wma["params"] == {"period": 14, "threshold": 0.02}
    assert type(wma["params"]["period"]) is int
    assert [b["param_name"] for b in defaults["sma_vwap_crossover"]["optimization_bounds"]] == [
        "smaPeriod", "vwapPeriod", "anchored", "sessionLength"]
    assert defaults["sma_vwap_crossover"]["params"]["anchored"] is True
    assert vm.get_strategy_by_id("macd_crossover")["category"] == "trend"
