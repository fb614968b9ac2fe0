"""Factor functions against the plain Python list comprehension.

Each ratio factor gets the same reports (a seeded list of dicts with ten
figures each) and is timed against the list comprehension that computes the
same ratio from the same dicts and builds the same point dicts. The figures
are drawn so that a share of the reports misses a figure or fails a guard.
The goal is a ratio factor in at most half the comprehension's time; the
factor reads and checks every entry of every report (the comprehension only
the four it needs), and both build the same 100,000 result dicts.
"""

from __future__ import annotations

import random
from dataclasses import dataclass
from typing import Any, Callable

import timing

REPORTS = 100_000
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


@dataclass
class FactorRun:
    name: str
    reports: int
    mine: timing.Timed
    theirs: timing.Timed
    same: bool


def run(vm, repeat: int, seed: int, only: list[str] | None = None, n: int = REPORTS) -> list[FactorRun]:
    reports = make_reports(n, seed)
    out = []
    for name, comprehension in CASES.items():
        if only and name not in only:
            continue
        if not hasattr(vm, name):
            continue
        fn = getattr(vm, name)
        timed = timing.interleaved({"velmoric": lambda: fn(reports), "python": lambda: comprehension(reports)}, repeat)
        mine, theirs = timed["velmoric"], timed["python"]
        same = mine.error is None and theirs.error is None and mine.result == theirs.result
        mine.result = theirs.result = None
        out.append(FactorRun(name, n, mine, theirs, same))
    return out


def table(runs: list[FactorRun], markdown: bool, render) -> str:
    headers = ["factor", "reports", "velmoric", "list comprehension", "vel/python", "same points"]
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
