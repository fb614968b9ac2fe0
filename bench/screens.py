"""The fundamental screens against the plain Python loop over the same dicts.

Each screen gets a factor series shaped as the factor functions return it (a
list of dicts with ``date``, ``symbol`` and ``value``, a few values None), or
a list of fundamental reports for the report checklists, and is timed against a Python loop that applies the same rule to the same dicts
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


GRAHAM_FIELDS = ["market_cap", "net_income", "shareholders_equity", "current_assets", "current_liabilities",
                 "total_liabilities", "eps", "dividends_per_share"]


def report_series(count: int, seed: int) -> list[dict[str, Any]]:
    rng = random.Random(seed)
    out = []
    for i in range(count):
        data = {k: rng.gauss(100.0, 60.0) for k in GRAHAM_FIELDS if rng.random() > 0.05}
        out.append({"symbol": f"S{i % 50:03d}", "date": 86_400_000.0 * (i // 50), "filing_date": 86_400_000.0 * (i // 50),
                    "period": "Q1", "data": data})
    return out


def benjamin_graham_loop(points: list[dict[str, Any]], minimum: int = 7) -> np.ndarray:
    flags = []
    for p in points:
        d = p["data"]
        mc, ni, eq = d.get("market_cap"), d.get("net_income"), d.get("shareholders_equity")
        ca, cl, tl = d.get("current_assets"), d.get("current_liabilities"), d.get("total_liabilities")
        eps, dps = d.get("eps"), d.get("dividends_per_share")
        score = 0
        score += mc is not None and ni is not None and ni > 0 and mc / ni < 15.0
        score += mc is not None and eq is not None and eq > 0 and mc / eq < 1.5
        score += ca is not None and cl is not None and cl != 0 and ca / cl > 2.0
        score += tl is not None and eq is not None and eq > 0 and tl / eq < 0.5
        score += 2 * (eps is not None and eps > 0)
        score += ca is not None and cl is not None and ca > cl
        score += dps is not None and dps > 0
        flags.append(1 if score >= minimum else 0)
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
    ("benjamin_graham_strategy", benjamin_graham_loop),
]

# The records of the screens that read reports rather than a factor series.
SERIES: dict[str, Callable[[int, int], list[dict[str, Any]]]] = {"benjamin_graham_strategy": report_series}


def run_screens(vm, count: int, repeat: int, seed: int, only: list[str] | None = None) -> list[ScreenRun]:
    chosen = [(n, loop) for n, loop in SCREENS if hasattr(vm, n) and (not only or n in only)]
    if not chosen:
        return []
    drawn: dict[Callable, list[dict[str, Any]]] = {}
    runs = []
    for name, loop in chosen:
        series = SERIES.get(name, factor_series)
        if series not in drawn:
            drawn[series] = series(count, seed)
        records = drawn[series]
        fn = getattr(vm, name)
        timed = timing.interleaved({"mine": lambda fn=fn, r=records: fn(r), "loop": lambda loop=loop, r=records: loop(r)},
                                   repeat)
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
