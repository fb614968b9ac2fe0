"""Combined strategies (reports or prediction-market points read at bars)
against plain Python over the same dicts.

Each strategy gets 10,000 records and 1,000,000 bars and is timed against
Python that computes the same signals the direct way: a sort and bisect per
bar for the series read as of a bar, a running sum for the moving average,
and a sweep in time order for the odds of every market. Both grow as
(records + bars) log; the strategy also reads and checks every field of
every record and bar. Both results are checked to be equal.
"""

from __future__ import annotations

import bisect
import random
from typing import Any

import numpy as np

import factors as factor_bench
import timing

RECORDS = 10_000
BARS = factor_bench.BARS
MARKETS = 20


def _moving_average(closes: list[float], period: int) -> list[float | None]:
    out: list[float | None] = [None] * len(closes)
    total = 0.0
    for i, c in enumerate(closes):
        total += c
        if i >= period:
            total -= closes[i - period]
        if i >= period - 1:
            out[i] = total / period
    return out


def velmoric_value_momentum_loop(reports, bars, pe_threshold=20.0, sma_period=50) -> np.ndarray:
    pe = factor_bench.PRICED_CASES["price_to_earnings"](reports, bars)
    order = sorted(range(len(pe)), key=lambda k: pe[k]["date"])  # stable: the later point of a date wins
    dates = [pe[k]["date"] for k in order]
    closes = [b["close"] for b in bars]
    average = _moving_average(closes, sma_period)
    out = np.zeros(len(bars), dtype=np.int8)
    for i in range(sma_period, len(bars)):
        if not closes[i] > average[i]:
            continue
        k = bisect.bisect_right(dates, bars[i]["time"])
        if k and pe[order[k - 1]]["value"] < pe_threshold:
            out[i] = 1
    return out


def event_driven_loop(points, bars, odds_threshold=0.7, sma_period=20) -> np.ndarray:
    closes = [b["close"] for b in bars]
    average = _moving_average(closes, sma_period)
    ordered = sorted(points, key=lambda p: p["time"])
    latest: dict[str, float] = {}
    out = np.zeros(len(bars), dtype=np.int8)
    nxt = 0
    for i in sorted(range(len(bars)), key=lambda i: bars[i]["time"]):
        t = bars[i]["time"]
        while nxt < len(ordered) and ordered[nxt]["time"] <= t:
            latest[ordered[nxt]["market_id"]] = ordered[nxt]["price"]
            nxt += 1
        if i >= sma_period and closes[i] > average[i] and max(latest.values(), default=0.0) > odds_threshold:
            out[i] = 1
    return out


def make_odds(n: int, bars: int, seed: int) -> list[dict[str, Any]]:
    rng = random.Random(seed)
    return [{"time": rng.uniform(0.0, bars * factor_bench.BAR_STEP), "market_id": f"M{rng.randrange(MARKETS):02d}",
             "price": rng.random(), "volume": 1.0} for _ in range(n)]


NAMES = {"velmoric_value_momentum_strategy", "event_driven_strategy"}


def run(vm, repeat: int, seed: int, only: list[str] | None = None) -> list[factor_bench.FactorRun]:
    chosen = [n for n in sorted(NAMES) if hasattr(vm, n) and (not only or n in only)]
    if not chosen:
        return []
    bars = factor_bench.make_bars(BARS, seed)
    inputs = {
        "velmoric_value_momentum_strategy": (factor_bench.make_priced_reports(RECORDS, BARS, seed),
                                             velmoric_value_momentum_loop),
        "event_driven_strategy": (make_odds(RECORDS, BARS, seed), event_driven_loop),
    }
    out = []
    for name in chosen:
        records, loop = inputs[name]
        fn = getattr(vm, name)
        timed = timing.interleaved({"velmoric": lambda: fn(records, bars), "python": lambda: loop(records, bars)},
                                   repeat)
        mine, theirs = timed["velmoric"], timed["python"]
        same = mine.error is None and theirs.error is None and np.array_equal(mine.result, theirs.result)
        mine.result = theirs.result = None
        out.append(factor_bench.FactorRun(f"{name} ({BARS:,} bars)", RECORDS, mine, theirs, same))
    return out


def table(runs: list[factor_bench.FactorRun], markdown: bool, render) -> str:
    return factor_bench.table(runs, markdown, render, first="strategy", reference="Python", records="records",
                              same="same signals")
