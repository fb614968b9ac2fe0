import math

import numpy as np
import pytest

import velmoric as vm


# Periods and bar counts are integers, the one switch a bool; levels and
# multipliers are floats.
KINDS = {"exitFlatOnCooldown": bool, **dict.fromkeys(
    ("period", "atrPeriod", "meanPeriod", "stdPeriod", "smooth", "lookback", "maxConsecutiveFlips", "cooldownBars"), int)}


def test_volatility_category_holds_the_twenty_strategies():
    items = vm.get_strategies_by_category("volatility")
    assert len(items) == 20
    assert vm.get_strategy_by_id("z_score_breakout")["default_timeframes"] == ["1h", "4h", "1d"]
    defaults = vm.get_strategy_defaults()
    for item in items:
        entry = defaults[item["id"]]
        for key, value in entry["params"].items():
            assert type(value) is KINDS.get(key, float), (item["id"], key)
        assert all(type(b[k]) is float for b in entry["optimization_bounds"] for k in ("min", "max", "step"))


@pytest.mark.parametrize("sid, snake, camel", [
    ("bollinger_bands", {"std_dev": 1.5}, {"stdDev": 1.5}),
    ("mad_reversion", {"deviation_multiplier": 1.5}, {"deviationMultiplier": 1.5}),
    ("volatility_adjusted", {"target_volatility": 0.3}, [20, 0.3]),
    ("atr_volatility_threshold", {"volatility_threshold": 0.5}, [14, 0.5]),
    ("z_score_breakout", {"mean_period": 10, "std_period": 30}, [10, 30, 2.0]),
    ("revin_ribbons_strategy", {"exit_flat_on_cooldown": False, "max_consecutive_flips": 2},
     {"exitFlatOnCooldown": False, "maxConsecutiveFlips": 2}),
])
def test_snake_case_keys_reach_the_reader(ohlcv, sid, snake, camel):
    out = vm.run_strategy(sid, ohlcv, snake)
    assert out.dtype == np.int8 and out.shape == ohlcv["closes"].shape
    assert np.array_equal(out, vm.run_strategy(sid, ohlcv, camel))


def test_non_finite_config_values_take_their_defaults(ohlcv):
    base = vm.run_strategy("keltner_channel_breakout", ohlcv)
    assert np.array_equal(base, vm.run_strategy("keltner_channel_breakout", ohlcv, {"period": math.nan}))
    assert np.array_equal(vm.run_strategy("standard_deviation", ohlcv, None),
                          vm.run_strategy("standard_deviation", ohlcv, {"threshold": math.inf}))


@pytest.mark.parametrize("sid, inp, config, message", [
    ("bollinger_bands", {"closes": [1.0]}, {"std_dev": 6}, "Validation error: Bollinger Bands Breaknout std_dev must be between 0.1 and 5.0"),
    ("pairs_trading", {"closes": [1.0]}, {"entry_threshold": 11}, "Validation error: Pairs Trading entry_threshold must be between 0.1 and 10.0"),
    ("z_score_breakout", {"closes": [1.0] * 5}, None, "Insufficient data: Insufficient data for Z-Score Breakout strategy"),
    ("opening_range_breakout", {"closes": [1.0] * 5, "highs": [2.0] * 4}, None, "Validation error: All price arrays must have the same length"),
    ("keltner_channel_breakout", {"closes": [1.0] * 31, "highs": [1.0] * 30}, None, "Arrays must have equal length: Array at index 1 has length 31, expected 30"),
    ("donchian_breakout", {"closes": [1.0]}, "20", 'Config error: Invalid config for DonchianTurtleConfig: invalid type: string "20", expected struct DonchianTurtleConfig'),
])
def test_errors_reach_python_with_their_text(sid, inp, config, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(sid, inp, config)
    assert str(info.value) == message


def test_opening_range_marks_every_bar():
    out = vm.run_strategy("opening_range_breakout", {"closes": [100.0] * 14, "highs": [101.0] * 14, "lows": [99.0] * 14})
    assert out.tolist() == [1] * 10 + [-1] * 4
