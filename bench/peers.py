"""Finding the peer libraries: TA-Lib and pandas-ta, each optional."""

from __future__ import annotations

import importlib
import warnings
from dataclasses import dataclass
from types import ModuleType


@dataclass
class Peer:
    key: str  # "talib" or "pandas_ta"
    label: str  # as shown in tables
    module: ModuleType | None
    version: str | None
    note: str  # why it is missing, or which distribution stands in

    @property
    def available(self) -> bool:
        return self.module is not None


def _version(module: ModuleType) -> str:
    for attr in ("__version__", "version"):
        value = getattr(module, attr, None)
        if isinstance(value, str):
            return value
    return "unknown"


def find_talib() -> Peer:
    try:
        module = importlib.import_module("talib")
    except Exception as exc:  # ImportError, or a broken binary wheel
        return Peer("talib", "TA-Lib", None, None, f"TA-Lib not importable ({type(exc).__name__}: {exc}); install `ta-lib`")
    return Peer("talib", "TA-Lib", _unwrapped(module), _version(module), "")


def _unwrapped(module: ModuleType) -> ModuleType:
    """TA-Lib's own functions, without the layer it puts around each one when
    pandas or polars is importable (a Python call that looks for Series
    among the arguments): NumPy arrays in, the compiled function is what a
    caller who cares for speed calls."""
    names = getattr(module, "__TA_FUNCTION_NAMES__", None)
    if not names:
        return module
    plain = ModuleType(module.__name__)
    plain.__dict__.update(module.__dict__)
    for name in names:
        fn = getattr(module, name, None)
        if fn is not None:
            setattr(plain, name, getattr(fn, "__wrapped__", fn))
    return plain


def find_pandas_ta() -> Peer:
    """pandas-ta itself, else its maintained fork pandas-ta-classic.

    The pandas-ta releases on PyPI need Python 3.12 or later; on Python 3.11
    the fork ``pandas-ta-classic`` (same functions, same call forms) is used
    when it is installed.
    """
    failures = []
    for name, dist, label in (
        ("pandas_ta", "pandas-ta", "pandas-ta"),
        ("pandas_ta_classic", "pandas-ta-classic", "pandas-ta-classic"),
    ):
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                module = importlib.import_module(name)
        except Exception as exc:
            failures.append(f"{dist}: {type(exc).__name__}")
            continue
        note = "" if name == "pandas_ta" else "pandas-ta not importable here; using its fork pandas-ta-classic"
        return Peer("pandas_ta", label, module, _version(module), note)
    return Peer(
        "pandas_ta",
        "pandas-ta",
        None,
        None,
        "pandas-ta not importable (" + "; ".join(failures) + "); install `pandas-ta` (Python >= 3.12) or `pandas-ta-classic`",
    )
