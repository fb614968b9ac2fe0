import numpy as np
import pytest

import velmoric as vm


def test_buy_and_hold_marks_the_first_bar():
    out = vm.run_strategy("buy_and_hold", {"closes": [5.0, 6.0, 7.0]})
    assert out.dtype == np.int8 and out.tolist() == [1, 0, 0]
    assert vm.run_strategy("buy_and_hold", {"closes": [1]}, []).tolist() == [1]


@pytest.mark.parametrize("inp, message", [
    ({}, "input.closes is required"),
    ({"closes": None}, "input.closes is required"),
    ({"closes": "abc"}, "input.closes is required"),
    ({"closes": [1.0, "x"]}, "closes must be an array of numbers"),
    ({"closes": [1.0, None]}, "closes must be an array of numbers"),
    ({"closes": [1.0, True]}, "closes must be an array of numbers"),
    ({"closes": [1.0, float("nan")]}, "closes must be an array of numbers"),
    ({"closes": np.array([1.0, np.inf])}, "closes must be an array of numbers"),
    ([1.0, 2.0], "input must be a dict"),
    ({"closes": [1.0], "highs": 5}, "highs must be an array of numbers"),
    ({"closes": [1.0], "opens": [1.0, None]}, "opens must be an array of numbers"),
    ({"closes": [1.0], "timestamps": [[1.0]]}, "timestamps must be an array of numbers"),
    ({"closes": [1.0], "other": object()}, "unsupported Python object; expected a JSON-compatible value"),
    ({"closes": [None, object()]}, "unsupported Python object; expected a JSON-compatible value"),
    ({1: [1.0]}, "dict keys must be strings"),
    ({"closes": []}, "Validation error: Input arrays cannot be empty"),
])
def test_input_errors(inp, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy("buy_and_hold", inp)
    assert str(info.value) == message
    assert not getattr(info.value, "__notes__", None)


def test_input_error_comes_before_an_unknown_id():
    with pytest.raises(ValueError, match="^input.closes is required$"):
        vm.run_strategy("no_such_strategy", {})
    with pytest.raises(ValueError, match="^Unknown strategy: no_such_strategy$"):
        vm.run_strategy("no_such_strategy", {"closes": [1.0]})


def test_integer_series_and_optional_series_are_accepted():
    out = vm.run_strategy("buy_and_hold", {"closes": [1, -2, 2**63], "highs": None, "opens": [],
                                           "volumes": np.array([1, 2, 3])})
    assert out.tolist() == [1, 0, 0]


@pytest.mark.parametrize("config, message", [
    ({"period": 3}, "unknown field `period`, there are no fields"),
    ({"b": 1, "a": 2}, "unknown field `a`, there are no fields"),
    ([0], "invalid length 1, expected fewer elements in array"),
    (5, "invalid type: integer `5`, expected struct BuyAndHoldConfig"),
    ("x", 'invalid type: string "x", expected struct BuyAndHoldConfig'),
])
def test_config_errors(config, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy("buy_and_hold", {"closes": [1.0]}, config)
    assert str(info.value) == "Config error: Invalid config for BuyAndHoldConfig: " + message


def test_config_conversion_error_carries_the_note():
    with pytest.raises(ValueError) as info:
        vm.run_strategy("buy_and_hold", {"closes": [1.0]}, {1: 2})
    assert info.value.__notes__ == ["while processing 'config'"]


def test_rsi_strategy_through_the_runner(ohlcv):
    closes = ohlcv["closes"]
    out = vm.run_strategy("rsi", {"closes": closes})
    assert out.shape == closes.shape and set(np.unique(out)) <= {-1, 0, 1}
    snake = vm.run_strategy("rsi", {"closes": closes}, {"period": 7, "oversold": 40.0})
    assert np.array_equal(snake, vm.run_strategy("rsi", {"closes": list(closes)}, [7, 40.0, None]))
    with pytest.raises(ValueError, match="^Config error: Invalid config for RSIConfig: invalid type: floating point `14.0`, expected u32$"):
        vm.run_strategy("rsi", {"closes": closes}, {"period": 14.0})
