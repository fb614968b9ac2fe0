"""How Python values enter the JSON value model, seen through the messages
of a configuration reader (the rsi strategy's record has u32 and f64 fields)."""
import numpy as np
import pytest

import velmoric as vm

CLOSES = {"closes": [1.0, 2.0, 3.0]}
PREFIX = "Config error: Invalid config for RSIConfig: "


def reader_message(period):
    with pytest.raises(ValueError) as info:
        vm.run_strategy("rsi", CLOSES, {"period": period})
    assert str(info.value).startswith(PREFIX)
    return str(info.value)[len(PREFIX):]


@pytest.mark.parametrize("value, found", [
    (2**64 - 1, "invalid value: integer `18446744073709551615`, expected u32"),
    (2**63, "invalid value: integer `9223372036854775808`, expected u32"),
    (-2**63, "invalid value: integer `-9223372036854775808`, expected u32"),
    (2**64, "invalid type: floating point `1.8446744073709552e+19`, expected u32"),
    (4294967296, "invalid value: integer `4294967296`, expected u32"),
    (-1, "invalid value: integer `-1`, expected u32"),
    (14.0, "invalid type: floating point `14.0`, expected u32"),
    (1e20, "invalid type: floating point `1e+20`, expected u32"),
    (True, "invalid type: boolean `true`, expected u32"),
    (np.bool_(False), "invalid type: boolean `false`, expected u32"),
    (np.float64(2.5), "invalid type: floating point `2.5`, expected u32"),
    ("14", 'invalid type: string "14", expected u32'),
    ([14], "invalid type: sequence, expected u32"),
    ((14,), "invalid type: sequence, expected u32"),
    (b"ab", "invalid type: sequence, expected u32"),
    ({1, 2}, "invalid type: sequence, expected u32"),
    ({}, "invalid type: map, expected u32"),
    ('a"\\\n\t\x01\u0301', 'invalid type: string "a\\"\\\\\\n\\t\\u{1}\\u{301}", expected u32'),
])
def test_values_arrive_with_their_kind(value, found):
    assert reader_message(value) == found


@pytest.mark.parametrize("value, same_as", [
    (None, 14), (float("nan"), 14), (float("inf"), 14), (-float("inf"), 14), (np.int64(5), 5), (np.uint8(5), 5),
])
def test_values_the_reader_accepts(value, same_as):
    closes = {"closes": list(100.0 + np.sin(np.arange(60) / 3.0) * 5.0)}
    out = vm.run_strategy("rsi", closes, {"period": value})
    assert np.array_equal(out, vm.run_strategy("rsi", closes, {"period": same_as}))


@pytest.mark.parametrize("config, message", [
    ({"period": 10**400}, "unsupported Python object; expected a JSON-compatible value"),
    ({"period": object()}, "unsupported Python object; expected a JSON-compatible value"),
    ({1: 2}, "dict keys must be strings"),
    ({"\ud800": 2}, "dict keys must be strings"),
    ({"period": "\ud800"}, "unsupported Python object; expected a JSON-compatible value"),
])
def test_unconvertible_values(config, message):
    with pytest.raises(ValueError) as info:
        vm.run_strategy("rsi", CLOSES, config)
    assert str(info.value) == message
    assert info.value.__notes__ == ["while processing 'config'"]


class Raises:
    """A value whose conversion raises `exc`, counting the attempts."""

    def __init__(self, exc):
        self.exc, self.calls = exc, 0

    def __index__(self):
        self.calls += 1
        raise self.exc("raised by the value")

    __float__ = __index__


WHERE_A_VALUE_CONVERTS = {
    "config value": lambda v: vm.run_strategy("rsi", CLOSES, {"period": v}),
    "strategy series": lambda v: vm.run_strategy("rsi", {"closes": [1.0, v, 3.0]}),
    "record figure": lambda v: vm.price_to_book([{"symbol": "A", "date": 1.0, "filing_date": 2.0, "period": "Q1",
                                                  "data": {"market_cap": v, "shareholders_equity": 5.0}}]),
    "screen record": lambda v: vm.value_strategy([{"symbol": "A", "date": 1.0, "value": v}]),
}


@pytest.mark.parametrize("where", list(WHERE_A_VALUE_CONVERTS))
@pytest.mark.parametrize("exc", [KeyboardInterrupt, SystemExit, MemoryError])
def test_interrupts_exits_and_exhausted_memory_reach_the_caller(where, exc):
    value = Raises(exc)
    with pytest.raises(exc, match="raised by the value"):
        WHERE_A_VALUE_CONVERTS[where](value)
    assert value.calls == 1  # and the value's code is not run again


@pytest.mark.parametrize("where", list(WHERE_A_VALUE_CONVERTS))
def test_other_errors_of_a_value_are_the_refusal(where):
    with pytest.raises(ValueError) as info:
        WHERE_A_VALUE_CONVERTS[where](Raises(ZeroDivisionError))
    assert str(info.value) == "unsupported Python object; expected a JSON-compatible value"


def test_self_referential_list_is_a_recursion_error():
    params = []
    params.append(params)
    with pytest.raises(RecursionError):
        vm.calculate_indicator_warmup("rsi", params)


def test_keys_are_normalised_and_read_in_byte_order():
    # "Zeta" sorts before "period", so the unknown key is reported first.
    with pytest.raises(ValueError) as info:
        vm.run_strategy("rsi", CLOSES, {"period": 1.5, "Zeta": 1})
    assert str(info.value) == PREFIX + "unknown field `Zeta`, expected one of `period`, `oversold`, `overbought`"
    # Both spellings of a key: the snake_case one wins.
    with pytest.raises(ValueError) as info:
        vm.run_strategy("rsi", CLOSES, {"overSold": 30.0, "over_sold": "x"})
    assert "expected one of" in str(info.value)


def test_empty_and_nested_results_come_back_as_arrays():
    empty = vm.get_strategies_by_category("no such category")
    assert isinstance(empty, np.ndarray) and empty.dtype == np.float64 and empty.shape == (0,)


def test_deep_nesting_is_a_recursion_error_even_with_a_raised_limit():
    import sys
    deep = 0
    for _ in range(100000):
        deep = [deep]
    old = sys.getrecursionlimit()
    sys.setrecursionlimit(1_000_000)
    try:
        with pytest.raises(RecursionError):
            vm.calculate_indicator_warmup("rsi", deep)
    finally:
        sys.setrecursionlimit(old)


class ViaJson(dict):
    """A dict subclass, which an indicator reads through the JSON value model
    rather than straight from the dict."""


@pytest.mark.parametrize("name, columns, config", [
    ("kama", "c", {"period": 7, "fast": 3, "slow": 20}),
    ("macd", "c", {"fastPeriod": 5, "slow_period": 13}),
    ("bb", "c", {"period": 5, "std_dev": 1.5}),
    ("linreg", "c", {"period": 6, "offset": -2}),
    ("rsi", "c", {"period": 4294967295}),
    ("parabolic_sar", "hlc", {"step": 0.03, "max": 0.25}),
    ("mfi", "hlcv", {"period": 9}),
])
def test_plain_configs_read_as_the_json_road_reads_them(name, columns, config):
    rng = np.random.default_rng(3)
    c = 100.0 + np.cumsum(rng.normal(0.0, 1.0, 200))
    series = {"h": c + 1.0, "l": c - 1.0, "c": c, "v": rng.uniform(1e3, 2e3, 200)}
    args = [series[k] for k in columns]
    fn = getattr(vm, name)
    # keys made at run time are other objects than the literals' keys
    built = {"".join(list(k)): v for k, v in config.items()}
    got, want, default = fn(*args, config), fn(*args, ViaJson(config)), fn(*args)
    again = fn(*args, built)
    if not isinstance(got, dict):
        got, want, default, again = {"": got}, {"": want}, {"": default}, {"": again}
    assert list(got) == list(want) == list(again)
    for key in got:
        assert np.array_equal(got[key], want[key], equal_nan=True)
        assert np.array_equal(again[key], want[key], equal_nan=True)
    # the configuration was read at all
    assert any(not np.array_equal(got[k], default[k], equal_nan=True) for k in got)
