"""The fundamental screens over factor series: the shared road and each rule."""
import collections
import json
import math

import numpy as np
import pytest
import velmoric

from helpers import expect_error, run_isolated

SCREENS = ["value_strategy", "classic_value_strategy", "quality_strategy", "peg_strategy",
           "altman_z_score_strategy", "piotroski_strategy"]


def factors(*values, symbol="AAA"):
    return [{"symbol": symbol, "date": float(i), "value": v} for i, v in enumerate(values)]


def run(name, *args, **kwargs):
    return getattr(velmoric, name)(*args, **kwargs)


class Unplain(collections.UserList):
    """A sequence that is not a list: read through the JSON conversion."""


# ---- the road ----

GOOD = factors(10.0)


@pytest.mark.parametrize("call, exc, message, note", [
    (lambda: velmoric.value_strategy(), TypeError,
     "value_strategy() missing 1 required positional argument: 'factors'", None),
    (lambda: velmoric.value_strategy(GOOD, None, None), TypeError,
     "value_strategy() takes from 1 to 2 positional arguments but 3 were given", None),
    (lambda: velmoric.value_strategy(GOOD, cfg={}), TypeError,
     "value_strategy() got an unexpected keyword argument 'cfg'", None),
    (lambda: velmoric.value_strategy(GOOD, factors=GOOD), TypeError,
     "value_strategy() got multiple values for argument 'factors'", None),
    (lambda: velmoric.value_strategy("abc"), TypeError, None, "factors"),
    (lambda: velmoric.value_strategy(None), TypeError, "'None' is not an instance of 'Sequence'", "factors"),
    (lambda: velmoric.value_strategy({"symbol": "A"}), TypeError,
     "'dict' object is not an instance of 'Sequence'", "factors"),
    (lambda: velmoric.value_strategy(x for x in GOOD), TypeError, None, "factors"),
    # conversion of the list, then of the config, then the reading of records
    (lambda: velmoric.value_strategy([{"value": 1}, {1: 2}], {2: 3}), ValueError,
     "dict keys must be strings", "factors"),
    (lambda: velmoric.value_strategy([{"value": object()}], {2: 3}), ValueError,
     "unsupported Python object; expected a JSON-compatible value", "factors"),
    (lambda: velmoric.value_strategy([{"value": 1}], {2: 3}), ValueError, "dict keys must be strings", "config"),
    (lambda: velmoric.value_strategy([{"value": 1}], {"bogus": 1}), ValueError,
     "invalid factors: missing field `symbol`", None),
    (lambda: velmoric.value_strategy([], {"bogus": 1}), ValueError, "factors must not be empty", None),
    (lambda: velmoric.value_strategy(np.array([]), 5), ValueError, "factors must not be empty", None),
    (lambda: velmoric.value_strategy(GOOD, 5), ValueError,
     "invalid config: invalid type: integer `5`, expected struct ValueConfig", None),
])
def test_errors_come_in_road_order(call, exc, message, note):
    expect_error(call, exc, message, note)


@pytest.mark.parametrize("element, message", [
    ({"symbol": "A", "date": 1, "value": None}, None),  # a factor written as null reads as NaN
    ({"symbol": "A", "date": 1, "value": 2, "extra": [1, {"k": None}]}, None),
    ({"date": 1, "value": 2, "symbol": "A", "note": "x"}, None),
    (["A", 1, 2], None),
    ({"symbol": 5, "date": 1, "value": 2}, "invalid factors: invalid type: integer `5`, expected a string"),
    ({"symbol": "A", "date": None, "value": 2}, "invalid factors: invalid type: null, expected f64"),
    ({"symbol": "A", "date": math.inf, "value": 2}, "invalid factors: invalid type: null, expected f64"),
    ({"symbol": "A", "date": True, "value": 2}, "invalid factors: invalid type: boolean `true`, expected f64"),
    ({"symbol": "A", "date": 1, "value": "2"}, 'invalid factors: invalid type: string "2", expected f64'),
    ({"symbol": "A", "date": "x", "value": "2"}, 'invalid factors: invalid type: string "x", expected f64'),
    ({"symbol": "A", "value": 2}, "invalid factors: missing field `date`"),
    ({"Symbol": "A", "date": 1, "value": 2}, "invalid factors: missing field `symbol`"),
    (["A", 1], "invalid factors: invalid length 2, expected struct FactorPoint with 3 elements"),
    (["A", 1, 2, 3], "invalid factors: invalid length 4, expected fewer elements in array"),
    (7, "invalid factors: invalid type: integer `7`, expected struct FactorPoint"),
])
@pytest.mark.parametrize("wrap", [list, tuple, Unplain], ids=["list", "tuple", "sequence"])
def test_records_read_alike_on_every_sequence(element, message, wrap):
    records = wrap(factors(3.0) + [element] + factors(20.0))
    if message is None:
        middle = 0 if isinstance(element, dict) and element["value"] is None else 1
        assert velmoric.value_strategy(records).tolist() == [1, middle, 0]
    else:
        expect_error(lambda: velmoric.value_strategy(records), ValueError, message)


def test_keys_built_at_run_time_match_alike():
    # keys that are not interned, in changing orders, beside a key spelled apart
    records = json.loads('[{"symbol": "A", "date": 1, "value": 3}, {"value": 30, "date": 2, "symbol": "B"},'
                         ' {"Value": 99, "symbol": "C", "date": 3, "value": 4}]')
    records.append({"".join(["sym", "bol"]): "D", "".join(["da", "te"]): 4.0, "".join(["val", "ue"]): 14.5})
    assert velmoric.value_strategy(records).tolist() == [1, 0, 1, 1]


def test_records_of_changing_forms_read_alike_in_a_long_list():
    # each form after a run of the usual one and before it again: the usual
    # records are read on what the earlier ones showed, the others are not
    forms = [
        lambda v: {"date": 1.0, "symbol": "B", "value": v},
        lambda v: {"symbol": "B", "value": v, "date": 1.0},
        lambda v: {"symbol": "Bb", "date": 1.0, "value": v, "extra": None},
        lambda v: {"symbol": "C", "date": 1.0, "value": None},
        lambda v: {"symbol": "C", "date": 1, "value": int(v)},
        lambda v: {"symbol": "C", "date": 1.0, "value": np.float64(v)},
        lambda v: {"symbol": "C", "date": 1.0, "Value": 1.0, "value": v},
        lambda v: {"symbol": "C", "date": 1.0, **{"".join(["val", "ue"]): v}},
    ]
    records, expected = [], []
    for i in range(300):
        v = float(i % 20)
        form = forms[(i // 3) % len(forms)] if i % 3 == 2 else (lambda v: {"symbol": "A", "date": 0.0, "value": v})
        records.append(form(v))
        value = records[-1]["value"]
        expected.append(int(value is not None and 0 < value < 15))
    assert velmoric.value_strategy(records).tolist() == expected


def test_a_record_replaced_while_it_is_read_gives_the_values_read():
    script = """
    import velmoric
    from helpers import Replacer

    records = []
    for i in range(3):
        r = {"symbol": "".join(["S"] * 30), "date": float(i) + 0.5}
        r["value"] = Replacer(r, "symbol", "date") if i != 1 else 30.0
        records.append(r)
    flags = velmoric.value_strategy(records)
    junk = [bytearray(b"x" * 60) for _ in range(1000)]
    print(flags.tolist(), [r["symbol"][0] for r in records])
    """
    assert run_isolated(script).split() == ["[1,", "0,", "1]", "['T',", "'S',", "'T']"]


def test_an_int_and_a_numpy_float_read_as_numbers():
    records = [{"symbol": "A", "date": np.int64(1), "value": np.float64(3.0)},
               {"symbol": "A", "date": 2**63, "value": 14}]
    assert velmoric.value_strategy(records).tolist() == [1, 1]


@pytest.mark.parametrize("name", SCREENS)
def test_result_is_a_fresh_int8_array_per_record(name):
    records = factors(0.5, 2.0, 5.0, 8.0, -1.0)
    first = run(name, records)
    assert first.dtype == np.int8 and first.shape == (5,) and first.flags.c_contiguous
    first[:] = 9
    assert run(name, tuple(records)).tolist() == run(name, records, None).tolist() == run(name, records, {}).tolist()
    assert set(run(name, records).tolist()) <= {0, 1}
    assert run(name, records[:1]).shape == (1,)


# ---- configuration records ----

@pytest.mark.parametrize("name, config, message", [
    ("value_strategy", {"bogus": 1},
     "unknown field `bogus`, expected one of `peThreshold`, `enableTimeBasedExit`, `maxHoldBars`"),
    ("value_strategy", {"zeta": 1, "Alpha": 2},
     "unknown field `Alpha`, expected one of `peThreshold`, `enableTimeBasedExit`, `maxHoldBars`"),
    ("value_strategy", [], "invalid length 0, expected struct ValueConfig with 3 elements"),
    ("value_strategy", [20], "invalid length 1, expected struct ValueConfig with 3 elements"),
    ("value_strategy", [20, None, None, None], "invalid length 4, expected fewer elements in array"),
    ("value_strategy", "cheap", 'invalid type: string "cheap", expected struct ValueConfig'),
    ("value_strategy", math.nan, "invalid type: null, expected struct ValueConfig"),
    ("value_strategy", {"enable_time_based_exit": 1}, "invalid type: integer `1`, expected a boolean"),
    ("value_strategy", {"max_hold_bars": 10.5}, "invalid type: floating point `10.5`, expected u32"),
    ("value_strategy", {"pe_threshold": True}, "invalid type: boolean `true`, expected f64"),
    ("quality_strategy", {"bogus": 1}, "unknown field `bogus`, expected `roeThreshold` or `periods`"),
    ("quality_strategy", {"periods": -1}, "invalid value: integer `-1`, expected u32"),
    ("peg_strategy", {"bogus": 1}, "unknown field `bogus`, expected `maxPegRatio`"),
    ("peg_strategy", [1, 2], "invalid length 2, expected fewer elements in array"),
    ("altman_z_score_strategy", [], "invalid length 0, expected struct AltmanZScoreConfig with 1 element"),
    ("piotroski_strategy", {"f_score_threshold": 7.0}, "invalid type: floating point `7.0`, expected u32"),
    ("piotroski_strategy", {"fScoreThreshold": -1}, "invalid value: integer `-1`, expected u32"),
    ("piotroski_strategy", {"fScoreThreshold": 4294967296}, "invalid value: integer `4294967296`, expected u32"),
    ("classic_value_strategy", {"quartile": 1.5}, "invalid type: floating point `1.5`, expected u32"),
    ("classic_value_strategy", {"bogus": 1}, "unknown field `bogus`, expected `quartile`"),
])
def test_configuration_reader_messages(name, config, message):
    expect_error(lambda: run(name, factors(1.0), config), ValueError, "invalid config: " + message)


@pytest.mark.parametrize("config", [
    {"pe_threshold": 20}, {"peThreshold": 20.0}, [20, None, None], (20, False, 1),
    {"pe_threshold": 20, "peThreshold": 5}, {"pe_threshold": 20, "enable_time_based_exit": False, "max_hold_bars": 4294967295},
    (x for x in [20, None, None]),  # converted once, in its turn
])
def test_value_configuration_forms_agree(config):
    assert velmoric.value_strategy(factors(10.0, 17.0, 25.0), config).tolist() == [1, 1, 0]


@pytest.mark.parametrize("config", [None, {}, {"pe_threshold": None}, {"pe_threshold": math.nan},
                                    {"peThreshold": -math.inf}, [None, None, None]])
def test_absent_fields_take_defaults(config):
    assert velmoric.value_strategy(factors(14.99, 15.0), config).tolist() == [1, 0]


# ---- the threshold rules ----

@pytest.mark.parametrize("name, config, values, expected", [
    ("value_strategy", None, [14.99, 15.0, 0.0, -5.0, 0.0001, None], [1, 0, 0, 0, 1, 0]),
    ("value_strategy", {"pe_threshold": 0}, [0.5, -0.5, 0.0], [0, 0, 0]),
    ("value_strategy", {"pe_threshold": -3}, [-5.0, -1.0], [0, 0]),
    ("quality_strategy", None, [0.15, 0.1500001, -1.0, None], [0, 1, 0, 0]),
    ("quality_strategy", {"roe_threshold": -0.5, "periods": 12}, [-0.4, -0.5], [1, 0]),
    ("peg_strategy", None, [1.5, 1.49, 0.0, -0.5, 1e-9], [0, 1, 0, 0, 1]),
    ("altman_z_score_strategy", None, [3.0, 3.01, None], [0, 1, 0]),
    ("altman_z_score_strategy", {"z_score_threshold": -1}, [-0.5, -1.0], [1, 0]),
    ("piotroski_strategy", None, [7.0, 6.99, 9.0, None], [1, 0, 1, 0]),
    ("piotroski_strategy", {"f_score_threshold": 0}, [0.0, -0.01, 6.0], [1, 0, 1]),
    ("piotroski_strategy", [6], [6.0, 5.0], [1, 0]),
])
def test_threshold_rules_at_their_edges(name, config, values, expected):
    assert run(name, factors(*values), config).tolist() == expected


def test_threshold_rules_judge_each_record_alone():
    values = [3.0, 20.0, 3.0, -1.0]
    mixed = [{"symbol": s, "date": 1.0, "value": v} for s, v in zip("ABAB", values)]
    assert velmoric.value_strategy(mixed).tolist() == [1, 0, 1, 0]
    assert velmoric.value_strategy(mixed[::-1]).tolist() == [0, 1, 0, 1]


# ---- the quartile screen ----

def admitted(values, quartile):
    """The flags of the quartile rule, told the long way."""
    positive = sorted(v for v in values if v is not None and v > 0)
    q = max(quartile, 1)
    if not positive:
        return [0] * len(values)
    cut = positive[-1] if q >= 4 else positive[-(-q * len(positive) // 4) - 1]
    return [1 if v is not None and 0 < v <= cut else 0 for v in values]


@pytest.mark.parametrize("quartile", [0, 1, 2, 3, 4, 4294967295])
@pytest.mark.parametrize("n", range(10))
def test_quartile_screen_admits_the_lowest_quarters(n, quartile):
    # distinct positive values in shuffled order, with zero, negative and null values mixed in
    positive = [float((7 * k) % 11 + 1) for k in range(n)]
    values = [-1.0]
    for k, v in enumerate(positive):
        values += [v] + ([0.0, -2.5, None][k % 3:k % 3 + 1] if k % 2 else [])
    flags = velmoric.classic_value_strategy(factors(*values), {"quartile": quartile}).tolist()
    assert flags == admitted(values, quartile)
    if 0 < quartile < 4 and n:
        assert sum(flags) == -(-quartile * n // 4)


@pytest.mark.parametrize("quartile, expected", [
    (1, [0, 0, 0, 0, 0, 1, 0, 0, 0, 1]),
    (2, [0, 0, 1, 0, 0, 1, 0, 1, 0, 1]),
    (3, [1, 0, 1, 0, 0, 1, 0, 1, 1, 1]),
    (4, [1, 0, 1, 1, 0, 1, 1, 1, 1, 1]),
])
def test_quartile_screen_on_a_mixed_list(quartile, expected):
    values = [5, -1, 3, 8, 0, 2, 9, 4, 7, 1]
    assert velmoric.classic_value_strategy(factors(*values), [quartile]).tolist() == expected


@pytest.mark.parametrize("values, expected", [
    ([1.0, 1.0, 1.0, 1.0], [1, 1, 1, 1]),           # every record tied with the cut passes
    ([2.0, 1.0, 1.0, 3.0, 4.0], [0, 1, 1, 0, 0]),
    ([0.0, -1.0, -2.0], [0, 0, 0]),
    ([-3.0, 0.0, 4.0, -1.0], [0, 0, 1, 0]),
])
def test_quartile_screen_ties_and_lone_values(values, expected):
    assert velmoric.classic_value_strategy(factors(*values)).tolist() == expected


def test_quartile_screen_ranks_symbols_together():
    records = [{"symbol": s, "date": d, "value": v}
               for s, d, v in [("A", 1, 4.0), ("B", 1, 1.0), ("A", 2, 3.0), ("C", 9, 2.0)]]
    flags = velmoric.classic_value_strategy(records).tolist()
    assert flags == [0, 1, 0, 0]
    assert velmoric.classic_value_strategy(records[::-1]).tolist() == flags[::-1]
