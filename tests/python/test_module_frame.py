import json
import pathlib
import shutil
import subprocess

import pytest

import velmoric
from helpers import Mutator

TABLE = json.loads((pathlib.Path(__file__).with_name("function_table.json")).read_text())
SIGNATURES = {name: params for name, params in TABLE}


def test_exported_functions_follow_the_table_order():
    order = [name for name, _ in TABLE]
    exported = velmoric.__all__
    assert len(exported) == len(set(exported))
    positions = [order.index(name) for name in exported]
    assert positions == sorted(positions)
    assert exported[0] == "calculate_rsi_warmup"
    for name in exported:
        assert callable(getattr(velmoric, name))


def test_table_has_every_function_once():
    names = [name for name, _ in TABLE]
    assert len(names) == 342 == len(set(names))
    assert names[0] == "calculate_rsi_warmup" and names[-1] == "get_all_indicator_categories"
    assert sum(params is None for _, params in TABLE) == 9
    for spelled in ("calculate_williams_rwarmup", "epsgrowth", "cost_growth_yo_y", "eps_growth_qo_q"):
        assert spelled in names


@pytest.mark.parametrize("name", [name for name in velmoric.__all__])
def test_signature_and_doc(name):
    fn = getattr(velmoric, name)
    params = SIGNATURES[name]
    assert fn.__text_signature__ == f"({params or ''})"
    assert fn.__module__ is None and fn.__self__ is None
    if name not in ("run_strategy", "get_strategy_defaults", "calculate_indicator_warmup"):
        assert fn.__doc__ is None


def test_module_carries_nothing_else():
    assert velmoric.__doc__ == ""
    extra = {k for k in vars(velmoric) if not k.startswith("__")} - set(velmoric.__all__)
    assert extra == set()
    assert not hasattr(velmoric, "FaultException")


def test_long_docs():
    assert velmoric.calculate_indicator_warmup.__doc__ == (
        "Warmup required for an arbitrary indicator, resolved by name + params dict.")


def test_only_the_init_function_is_exported():
    nm = shutil.which("nm")
    if nm is None:
        pytest.skip("nm is not installed")
    out = subprocess.run([nm, "-D", "--defined-only", velmoric.__file__], capture_output=True, text=True,
                         check=True).stdout
    symbols = [line.split()[-1] for line in out.splitlines() if line.strip()]
    assert symbols == ["PyInit_velmoric"]


@pytest.mark.parametrize("call, message", [
    (lambda: velmoric.calculate_rsi_warmup(), "calculate_rsi_warmup() missing 1 required positional argument: 'period'"),
    (lambda: velmoric.calculate_rsi_warmup(1, 2), "calculate_rsi_warmup() takes 1 positional arguments but 2 were given"),
    (lambda: velmoric.calculate_stochastic_warmup(1, 2, 3),
     "calculate_stochastic_warmup() takes 2 positional arguments but 3 were given"),
    (lambda: velmoric.calculate_indicator_warmup("rsi", None, 3),
     "calculate_indicator_warmup() takes from 1 to 2 positional arguments but 3 were given"),
    (lambda: velmoric.calculate_indicator_warmup(),
     "calculate_indicator_warmup() missing 1 required positional argument: 'indicator_type'"),
    (lambda: velmoric.calculate_rsi_warmup(period=1, extra=2),
     "calculate_rsi_warmup() got an unexpected keyword argument 'extra'"),
    (lambda: velmoric.calculate_rsi_warmup(1, period=2),
     "calculate_rsi_warmup() got multiple values for argument 'period'"),
    (lambda: velmoric.calculate_macd_warmup(1),
     "calculate_macd_warmup() missing 2 required positional arguments: 'slow_period' and 'signal_period'"),
    (lambda: velmoric.calculate_kst_warmup(),
     "calculate_kst_warmup() missing 9 required positional arguments: 'roc1', 'roc2', 'roc3', 'roc4', 'sma1', "
     "'sma2', 'sma3', 'sma4', and 'signal_period'"),
    (lambda: velmoric.calculate_macd_warmup(slow_period=1),
     "calculate_macd_warmup() missing 2 required positional arguments: 'fast_period' and 'signal_period'"),
])
def test_argument_placement_errors(call, message):
    with pytest.raises(TypeError) as info:
        call()
    assert str(info.value) == message
    assert not getattr(info.value, "__notes__", None)


def test_keywords_fill_any_parameter():
    assert velmoric.calculate_macd_warmup(signal_period=9, fast_period=12, slow_period=26) == \
        velmoric.calculate_macd_warmup(12, 26, 9)


@pytest.mark.parametrize("fn", ["calculate_accumulation_distribution_warmup", "calculate_parabolic_sar_warmup"])
def test_no_argument_functions_reject_arguments(fn):
    with pytest.raises(TypeError):
        getattr(velmoric, fn)(1)
    with pytest.raises(TypeError):
        getattr(velmoric, fn)(x=1)


@pytest.mark.parametrize("value, error, message", [
    (-1, OverflowError, None),
    (4294967296, OverflowError, "out of range integral type conversion attempted"),
    (2**70, OverflowError, None),
    (2.0, TypeError, None),
    ("14", TypeError, None),
    (None, TypeError, None),
])
def test_u32_intake_errors_carry_the_note(value, error, message):
    with pytest.raises(error) as info:
        velmoric.calculate_rsi_warmup(value)
    if message is not None:
        assert str(info.value) == message
    assert info.value.__notes__ == ["while processing 'period'"]


def test_u32_intake_accepts_index_objects():
    np = pytest.importorskip("numpy")
    assert velmoric.calculate_wma_warmup(np.int64(7)) == 7
    assert velmoric.calculate_wma_warmup(True) == 1
    assert velmoric.calculate_wma_warmup(4294967295) == 4294967295


def test_string_intake_error():
    with pytest.raises(TypeError) as info:
        velmoric.calculate_indicator_warmup(5)
    assert str(info.value) == "'int' object is not an instance of 'str'"
    assert info.value.__notes__ == ["while processing 'indicator_type'"]


def test_internal_fault_reaches_python_as_fault_exception():
    params = {}
    params["a"] = Mutator(params)
    params["b"] = 2
    with pytest.raises(BaseException) as info:
        velmoric.calculate_indicator_warmup("rsi", params)
    assert type(info.value).__name__ == "FaultException"
    assert not isinstance(info.value, Exception)
    assert str(info.value) == "dictionary changed size during iteration"


def test_every_indicator_function_is_exported_and_registered():
    names = [name for name, _ in TABLE]
    indicator_functions = names[31:168]
    assert len(indicator_functions) == 137
    registry = velmoric.get_indicator_registry()["indicators"]
    for name in indicator_functions:
        assert hasattr(velmoric, name), name
        assert registry[name]["id"] == name


def _trap_array(values):
    """A float64 array that must be used as it is: iterating it, measuring it
    or asking NumPy to convert it fails the call."""
    np = pytest.importorskip("numpy")

    class Trap(np.ndarray):
        def __iter__(self):
            raise AssertionError("iterated")

        def __len__(self):
            raise AssertionError("measured")

        def __array__(self, *args, **kwargs):
            raise AssertionError("converted")

    return np.asarray(values, dtype=np.float64).view(Trap)


def test_float64_arrays_are_taken_without_conversion():
    np = pytest.importorskip("numpy")
    values = _trap_array([1.0, 2.0, 3.0, 4.0, 5.0])
    assert velmoric.sma(values, 3)[2:].tolist() == [2.0, 3.0, 4.0]
    reversed_view = np.arange(5, dtype=np.float64)[::-1]
    assert velmoric.sma(reversed_view, 5)[-1] == 2.0
    frozen = np.array([1.0, 2.0, 3.0])
    frozen.flags.writeable = False
    assert velmoric.sma(frozen, 1).tolist() == [1.0, 2.0, 3.0]


@pytest.mark.parametrize("values", [
    [1, 2, 3], (1.0, 2.0, 3.0), range(1, 4), "np.int64", "np.float32", [1.0, None, 3.0],
])
def test_float_array_intake_accepts_sequences(values):
    np = pytest.importorskip("numpy")
    if values == "np.int64":
        values = np.array([1, 2, 3], dtype=np.int64)
    elif values == "np.float32":
        values = np.array([1, 2, 3], dtype=np.float32)
    out = velmoric.sma(values, 1)
    assert out.dtype == np.float64 and out.shape == (3,)
    assert out[0] == 1.0 and out[2] == 3.0


@pytest.mark.parametrize("values, error", [
    ([[1.0, 2.0]], TypeError),
    (5.0, TypeError),
    ("abc", ValueError),
])
def test_float_array_intake_errors_carry_the_note(values, error):
    with pytest.raises(error) as info:
        velmoric.sma(values, 1)
    if error is TypeError:
        assert str(info.value) == "'ndarray' object is not an instance of 'ndarray'"
    assert info.value.__notes__ == ["while processing 'values'"]


class Measured(list):
    """A list whose length is `length`: a number, or an exception raised."""

    def __init__(self, values, length):
        super().__init__(values)
        self.length = length

    def __len__(self):
        if isinstance(self.length, type):
            raise self.length("no length")
        return self.length


TAKING_LENGTHS = {
    "run_strategy": (lambda s: velmoric.run_strategy("rsi", {"closes": s}), [1.0, 2.0, 3.0]),
    "sma": (lambda s: velmoric.sma(s, 2), [1.0, 2.0, 3.0]),
    "record list": (lambda s: velmoric.value_strategy(s), [{"symbol": "A", "date": 1.0, "value": 3.0}]),
}


@pytest.mark.parametrize("call, length, error", [
    ("run_strategy", ZeroDivisionError, ZeroDivisionError),
    ("run_strategy", KeyboardInterrupt, KeyboardInterrupt),
    ("sma", KeyboardInterrupt, KeyboardInterrupt),
    ("record list", SystemExit, SystemExit),
    # a length that no storage could hold, refused before anything is reserved
    ("run_strategy", 2**62, MemoryError),
    ("sma", 2**62, MemoryError),
    ("record list", 2**62, MemoryError),
    # the array intakes read on without a length that fails as a refusal
    ("sma", ZeroDivisionError, None),
    ("record list", ZeroDivisionError, None),
])
def test_lengths_are_checked_where_they_are_taken(call, length, error):
    fn, values = TAKING_LENGTHS[call]
    if error is None:
        np = pytest.importorskip("numpy")
        assert np.array_equal(fn(Measured(values, length)), fn(values), equal_nan=True)
    else:
        with pytest.raises(error):
            fn(Measured(values, length))


def test_result_keys_are_interned_and_shared_between_calls():
    import sys

    import numpy as np

    closes = np.linspace(1.0, 2.0, 40)
    first = velmoric.bb(closes, {"period": 5})
    second = velmoric.bb(closes[:30], {"period": 5})
    assert list(first) == ["lower", "middle", "upper"]
    for a, b in zip(first, second):
        assert a is b and sys.intern(a) is a
