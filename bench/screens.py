"""The fundamental screens against the plain Python loop over the same dicts.

Each screen gets a factor series shaped as the factor functions return it (a
list of dicts with ``date``, ``symbol`` and ``value``, a few values None) and
is timed against a Python loop that applies the same rule to the same dicts
and returns the same int8 array. Both results are checked to be equal.
"""

from __future__ import annotations

import math
import random
from dataclasses import dataclass
from typing import Any, Callable

import numpy as np

import report
import timing

DEFAULT_COUNT = 100_000


def factor_series(count: int, seed: int) -> list[dict[str, Any]]:
    rng = random.Random(seed)
    out = []
    for i in range(count):
        value = None if rng.random() < 0.01 else rng.gauss(14.0, 8.0)
        out.append({"date": 86_400_000.0 * (i // 50), "symbol": f"S{i % 50:03d}", "value": value})
    return out


def value_loop(factors: list[dict[str, Any]], threshold: float = 15.0) -> np.ndarray:
    flags = []
    for f in factors:
        v = f["value"]
        flags.append(1 if v is not None and 0 < v < threshold else 0)
    return np.array(flags, dtype=np.int8)


def classic_value_loop(factors: list[dict[str, Any]], quartile: int = 1) -> np.ndarray:
    positive = sorted(f["value"] for f in factors if f["value"] is not None and f["value"] > 0)
    cut = math.inf
    if positive and quartile < 4:
        cut = positive[-(-max(quartile, 1) * len(positive) // 4) - 1]
    flags = []
    for f in factors:
        v = f["value"]
        flags.append(1 if v is not None and 0 < v <= cut else 0)
    return np.array(flags, dtype=np.int8)


@dataclass
class ScreenRun:
    name: str
    count: int
    mine: timing.Timed
    loop: timing.Timed
    note: str = ""


SCREENS: list[tuple[str, Callable[..., np.ndarray]]] = [
    ("value_strategy", value_loop),
    ("classic_value_strategy", classic_value_loop),
]


def run_screens(vm, count: int, repeat: int, seed: int, only: list[str] | None = None) -> list[ScreenRun]:
    chosen = [(n, loop) for n, loop in SCREENS if hasattr(vm, n) and (not only or n in only)]
    if not chosen:
        return []
    factors = factor_series(count, seed)
    runs = []
    for name, loop in chosen:
        fn = getattr(vm, name)
        timed = timing.interleaved({"mine": lambda fn=fn: fn(factors), "loop": lambda loop=loop: loop(factors)}, repeat)
        run = ScreenRun(name, count, timed["mine"], timed["loop"])
        if run.mine.error is None and run.loop.error is None and not np.array_equal(run.mine.result, run.loop.result):
            run.note = "results differ"
        runs.append(run)
    return runs


def screen_table(runs: list[ScreenRun], markdown: bool) -> str:
    headers = ["screen", "records", "velmoric", "Python loop", "vel/loop", "note"]
    rows = []
    for r in runs:
        if r.mine.error is not None or r.loop.error is not None:
            rows.append([r.name, f"{r.count:,}", "-", "-", "-", r.mine.error or r.loop.error])
            continue
        ratio = r.mine.median / r.loop.median if r.loop.median else float("nan")
        note = r.note or ("" if ratio <= 0.5 else "above half the loop's time")
        rows.append([r.name, f"{r.count:,}", timing.format_seconds(r.mine.median),
                     timing.format_seconds(r.loop.median), f"{ratio:.2f}", note])
    return report.render(headers, rows, markdown, {1, 2, 3, 4})
