import numpy as np
import pytest

import velmoric as vm

PATTERN_IDS = [
    "break_of_structure", "broadening_breakout", "bump_and_run_reversal", "candlestick_reversal",
    "channels_breakout", "cup_and_handle_breakout", "diamond_reversal", "double_top_bottom_reversal",
    "elliott_wave_pattern", "flags_pennants_continuation", "head_and_shoulders_reversal", "island_reversal",
    "power_of_three", "rectangle_breakout", "rounding_reversal", "triangle_breakout",
    "triple_top_bottom_reversal", "wedge_breakout",
]


def test_patterns_category_holds_the_eighteen():
    items = vm.get_strategies_by_category("patterns")
    assert sorted(item["id"] for item in items) == PATTERN_IDS
    defaults = vm.get_strategy_defaults()
    assert defaults["candlestick_reversal"]["params"] == {
        "bodyRatio": None, "minBodyRatio": None, "pattern": "hammer", "shadowMultiplier": None,
        "shadowTolerance": None, "trendBars": None}
    assert defaults["island_reversal"]["params"] == {"maxIslandBars": 15, "minIslandBars": 2}


@pytest.mark.parametrize("strategy", PATTERN_IDS)
def test_every_strategy_gives_one_int8_signal_per_bar(strategy, ohlcv):
    bars = {k: ohlcv[k] for k in ("opens", "highs", "lows", "closes")}
    out = vm.run_strategy(strategy, bars)
    assert out.dtype == np.int8 and out.shape == bars["closes"].shape
    assert set(np.unique(out)) <= {-1, 0, 1}
    assert vm.run_strategy(strategy, {"closes": []}).tolist() == []


@pytest.mark.parametrize("strategy, config, message", [
    # Keys are camelised before the reader sees them, so the message names the rewritten key.
    ("head_and_shoulders_reversal", {"min_dist": 3},
     "unknown field `minDist`, expected one of `minDistance`, `tolerance`, `deviation`, `minDataLength`"),
    ("double_top_bottom_reversal", {"min_separation": 5},
     "unknown field `minSeparation`, expected one of `minDistance`, `tolerance`, `lookaround`"),
    ("triple_top_bottom_reversal", [0.03, 8], "invalid length 2, expected struct TripleTopBottomConfig with 3 elements"),
    ("rounding_reversal", {"lookback": 14.0}, "invalid type: floating point `14.0`, expected u32"),
])
def test_config_errors_name_the_record(strategy, config, message):
    record = {"head_and_shoulders_reversal": "HeadAndShouldersConfig", "double_top_bottom_reversal":
              "DoubleTopBottomConfig", "triple_top_bottom_reversal": "TripleTopBottomConfig",
              "rounding_reversal": "RoundingConfig"}[strategy]
    with pytest.raises(ValueError) as info:
        vm.run_strategy(strategy, {"closes": []}, config)
    assert str(info.value) == f"Config error: Invalid config for {record}: {message}"


def test_snake_case_keys_set_the_fields(ohlcv):
    bars = {k: ohlcv[k] for k in ("highs", "lows", "closes")}
    snake = vm.run_strategy("triangle_breakout", bars, {"min_points": 3, "slope_tolerance": 0.05})
    camel = vm.run_strategy("triangle_breakout", bars, {"minPoints": 3, "slopeTolerance": 0.05})
    assert np.array_equal(snake, camel)


@pytest.mark.parametrize("strategy, bars, message", [
    # Short inputs still compare their lengths first.
    ("cup_and_handle_breakout", {"closes": [1.0] * 5, "lows": [1.0] * 4},
     "Arrays must have equal length: Array at index 2 has length 4, expected 5"),
    ("island_reversal", {"closes": [1.0, 2.0], "opens": [1.0]},
     "Arrays must have equal length: Array at index 1 has length 2, expected 1"),
    ("power_of_three", {"closes": [1.0] * 3, "highs": [1.0] * 4},
     "Arrays must have equal length: Array at index 1 has length 3, expected 4"),
    ("elliott_wave_pattern", {"closes": [1.0] * 3, "opens": [1.0] * 2},
     "Validation error: All input arrays must have equal length"),
])
def test_unequal_series_fail_even_when_short(strategy, bars, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy(strategy, bars)
    assert str(info.value) == message
    equal = {key: [1.0] * len(bars["closes"]) for key in bars}
    assert vm.run_strategy(strategy, equal).tolist() == [0] * len(bars["closes"])
