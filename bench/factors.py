"""Factor functions against the plain Python list comprehension.

Each ratio factor gets the same reports (a seeded list of dicts with ten
figures each) and is timed against the list comprehension that computes the
same ratio from the same dicts and builds the same point dicts. The figures
are drawn so that a share of the reports misses a figure or fails a guard.
The goal is a ratio factor in at most half the comprehension's time; the
factor reads and checks every entry of every report (the comprehension only
the four it needs), and both build the same 100,000 result dicts.

A price-matched factor gets 10,000 reports and 1,000,000 bars (bars in time
order, filing dates anywhere in their span) and is timed against plain Python
that sorts the bars and finds each report's bar with bisect. Both grow as
(reports + bars) log bars; the factor also reads and checks all six fields of
every bar.
"""

from __future__ import annotations

import bisect
import random
from dataclasses import dataclass
from typing import Any, Callable

import timing

REPORTS = 100_000
PRICED_REPORTS = 10_000
BARS = 1_000_000
BAR_STEP = 60_000.0  # ms
FIGURES = (
    "revenue", "net_income", "eps", "total_assets", "shareholders_equity", "shares_outstanding",
    "market_cap", "operating_cash_flow", "capital_expenditure", "total_liabilities",
)


def make_reports(n: int, seed: int) -> list[dict[str, Any]]:
    rng = random.Random(seed)
    symbols = [f"S{i:03d}" for i in range(50)]
    out = []
    for i in range(n):
        data = {}
        for name in FIGURES:
            if rng.random() < 0.05:
                continue  # an absent figure
            data[name] = rng.uniform(-100.0, 1000.0)
        out.append({
            "symbol": symbols[i % len(symbols)], "date": float(i) * 86_400_000.0,
            "filing_date": float(i) * 86_400_000.0 + 3_600_000.0, "period": "Q1", "data": data,
        })
    return out


def _price_to_book(reports):
    return [
        {"date": r["filing_date"], "symbol": r["symbol"], "value": d["market_cap"] / d["shareholders_equity"]}
        for r in reports
        for d in (r["data"],)
        if "market_cap" in d and d.get("shareholders_equity", 0.0) > 0.0
    ]


def _return_on_equity(reports):
    return [
        {"date": r["filing_date"], "symbol": r["symbol"], "value": d["net_income"] / d["shareholders_equity"]}
        for r in reports
        for d in (r["data"],)
        if "net_income" in d and d.get("shareholders_equity", 0.0) != 0.0
    ]


def _debt_to_equity(reports):
    return [
        {"date": r["filing_date"], "symbol": r["symbol"], "value": d["total_liabilities"] / d["shareholders_equity"]}
        for r in reports
        for d in (r["data"],)
        if "total_liabilities" in d and d.get("shareholders_equity", 0.0) != 0.0
    ]


def _price_to_free_cash_flow(reports):
    return [
        {"date": r["filing_date"], "symbol": r["symbol"],
         "value": d["market_cap"] / (d["operating_cash_flow"] - d.get("capital_expenditure", 0.0))}
        for r in reports
        for d in (r["data"],)
        if "market_cap" in d and "operating_cash_flow" in d
        and d["operating_cash_flow"] - d.get("capital_expenditure", 0.0) > 0.0
    ]


def _asset_turnover(reports):
    return [
        {"date": r["filing_date"], "symbol": r["symbol"], "value": d["revenue"] / d["total_assets"]}
        for r in reports
        for d in (r["data"],)
        if "revenue" in d and d.get("total_assets", 0.0) > 0.0
    ]


CASES: dict[str, Callable[[list], list]] = {
    "price_to_book": _price_to_book,
    "price_to_free_cash_flow": _price_to_free_cash_flow,
    "return_on_equity": _return_on_equity,
    "debt_to_equity": _debt_to_equity,
    "asset_turnover": _asset_turnover,
}


def make_bars(n: int, seed: int) -> list[dict[str, float]]:
    rng = random.Random(seed)
    out = []
    for i in range(n):
        close = rng.uniform(-1.0, 100.0)  # a share of zero or negative closes
        out.append({"time": i * BAR_STEP, "open": close, "high": close, "low": close, "close": close, "volume": 1.0})
    return out


def make_priced_reports(n: int, bars: int, seed: int) -> list[dict[str, Any]]:
    rng = random.Random(seed)
    out = []
    for r in make_reports(n, seed):
        r["filing_date"] = rng.uniform(-BAR_STEP, bars * BAR_STEP)  # some after the last bar
        out.append(r)
    return out


def _price_to_earnings(reports, bars):
    ordered = sorted(bars, key=lambda b: b["time"])
    times = [b["time"] for b in ordered]
    out = []
    for r in reports:
        eps = r["data"].get("eps")
        if eps is None or not eps > 0.0:
            continue
        i = bisect.bisect_left(times, r["filing_date"])
        if i < len(ordered):
            out.append({"date": r["filing_date"], "symbol": r["symbol"], "value": ordered[i]["close"] / eps})
    return out


PRICED_CASES: dict[str, Callable[[list, list], list]] = {
    "price_to_earnings": _price_to_earnings,
}
NAMES = set(CASES) | set(PRICED_CASES)


@dataclass
class FactorRun:
    name: str
    reports: int
    mine: timing.Timed
    theirs: timing.Timed
    same: bool


def _timed(label: str, reports: int, mine_fn, theirs_fn, repeat: int) -> FactorRun:
    timed = timing.interleaved({"velmoric": mine_fn, "python": theirs_fn}, repeat)
    mine, theirs = timed["velmoric"], timed["python"]
    same = mine.error is None and theirs.error is None and mine.result == theirs.result
    mine.result = theirs.result = None
    return FactorRun(label, reports, mine, theirs, same)


def run(vm, repeat: int, seed: int, only: list[str] | None = None, n: int = REPORTS) -> list[FactorRun]:
    reports = make_reports(n, seed)
    out = []
    for name, comprehension in CASES.items():
        if only and name not in only:
            continue
        if not hasattr(vm, name):
            continue
        fn = getattr(vm, name)
        out.append(_timed(name, n, lambda: fn(reports), lambda: comprehension(reports), repeat))
    priced = [name for name in PRICED_CASES if (not only or name in only) and hasattr(vm, name)]
    if priced:
        bars = make_bars(BARS, seed)
        priced_reports = make_priced_reports(PRICED_REPORTS, BARS, seed)
        for name in priced:
            fn, plain = getattr(vm, name), PRICED_CASES[name]
            out.append(_timed(f"{name} ({BARS:,} bars)", PRICED_REPORTS, lambda: fn(priced_reports, bars),
                              lambda: plain(priced_reports, bars), repeat))
    return out


def table(runs: list[FactorRun], markdown: bool, render, first: str = "factor", reference: str = "list comprehension",
          records: str = "reports", same: str = "same points") -> str:
    headers = [first, records, "velmoric", reference, "vel/python", same]
    rows = []
    for r in runs:
        ratio = "-"
        if r.mine.median and r.theirs.median:
            ratio = f"{r.mine.median / r.theirs.median:.2g}"
        rows.append([
            r.name, f"{r.reports:,}", r.mine.error or timing.format_seconds(r.mine.median),
            r.theirs.error or timing.format_seconds(r.theirs.median), ratio, "yes" if r.same else "no",
        ])
    return render(headers, rows, markdown, {1, 2, 3, 4})
