#!/usr/bin/env python3
"""Speed and values of velmoric against TA-Lib and pandas-ta.

Run after installing the project with its ``bench`` extra (or with a build
of the module on PYTHONPATH):

    python bench/compare.py                      # 1,000 / 100,000 / 1,000,000 bars
    python bench/compare.py --sizes 1000,100000 --repeat 5 --only rsi,macd
    python bench/compare.py --markdown           # tables as Markdown
    python bench/compare.py --write-results      # also rewrite bench/RESULTS.md
    python bench/compare.py --no-threads         # without the four-thread figure

Every library gets the same synthetic bars (a seeded random walk) and the
same parameters. Timings alternate the libraries within one process and
report the median time per call. The values are compared series by series
after each library's warm-up; where the definitions differ the notes say how.
A peer library that is not installed, or a velmoric function that does not
exist yet, is skipped with a note.
"""

from __future__ import annotations

import argparse
import sys
import time
import warnings
from dataclasses import dataclass, field
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
if str(HERE) not in sys.path:
    sys.path.insert(0, str(HERE))

import cases as case_list  # noqa: E402
import combined as combined_bench  # noqa: E402
import factors as factor_bench  # noqa: E402
import ohlcv  # noqa: E402
import peers as peer_finder  # noqa: E402
import report  # noqa: E402
import screens  # noqa: E402
import timing  # noqa: E402
import values  # noqa: E402

VELMORIC = "velmoric"
DEFAULT_SIZES = "1000,100000,1000000"
STRATEGY_BARS = 1_000_000


@dataclass
class Run:
    """One indicator at one size: timings, errors and value comparisons."""

    case: case_list.Case
    bars: int
    timed: dict[str, timing.Timed] = field(default_factory=dict)
    diffs: dict[str, list[values.Diff]] = field(default_factory=dict)  # per peer key


@dataclass
class StrategyRun:
    id: str
    bars: int
    timed: timing.Timed
    buys: int = 0
    sells: int = 0
    note: str = ""


class Footnotes:
    def __init__(self) -> None:
        self.texts: list[str] = []

    def mark(self, text: str) -> str:
        if text not in self.texts:
            self.texts.append(text)
        return f"[{self.texts.index(text) + 1}]"

    def lines(self) -> list[str]:
        return [f"[{i + 1}] {t}" for i, t in enumerate(self.texts)]


def log(message: str) -> None:
    print(message, file=sys.stderr, flush=True)


def parse_args(argv: list[str] | None) -> argparse.Namespace:
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--sizes", default=DEFAULT_SIZES, help=f"bar counts, comma separated (default {DEFAULT_SIZES})")
    p.add_argument("--repeat", type=int, default=7, help="timed rounds per indicator and size (default 7)")
    p.add_argument("--only", default="", help="indicator names or velmoric function names (strategy ids, factor names), comma separated")
    p.add_argument("--markdown", action="store_true", help="print the tables as Markdown")
    p.add_argument("--strategy-bars", type=int, default=STRATEGY_BARS, help=f"bars for run_strategy (default {STRATEGY_BARS:,})")
    p.add_argument("--no-strategies", action="store_true", help="leave out the run_strategy timings")
    p.add_argument("--no-factors", action="store_true",
                   help="leave out the factor function and combined strategy timings")
    p.add_argument("--screen-records", type=int, default=screens.DEFAULT_COUNT,
                   help=f"records for the fundamental screens, 0 to leave them out (default {screens.DEFAULT_COUNT:,})")
    p.add_argument("--no-threads", action="store_true", help=f"leave out the {THREADS}-thread figure")
    p.add_argument("--seed", type=int, default=ohlcv.SEED, help="seed of the random walk")
    p.add_argument(
        "--write-results", nargs="?", const=str(HERE / "RESULTS.md"), default=None, metavar="PATH",
        help="also write the Markdown report with the machine description (default path bench/RESULTS.md)",
    )
    args = p.parse_args(argv)
    try:
        args.size_list = sorted({int(s.replace("_", "")) for s in args.sizes.split(",") if s.strip()})
    except ValueError:
        p.error(f"--sizes: not a list of integers: {args.sizes!r}")
    if not args.size_list or min(args.size_list) < 1:
        p.error("--sizes: give at least one positive bar count")
    if args.repeat < 1:
        p.error("--repeat must be at least 1")
    args.only_list = [s.strip() for s in args.only.split(",") if s.strip()]
    return args


def import_velmoric():
    try:
        import velmoric  # type: ignore
    except ImportError as exc:
        sys.exit(
            f"cannot import velmoric ({exc}). Install the project (pip install '.[bench]') or put a build "
            "of the module on PYTHONPATH, e.g. PYTHONPATH=build/bindings/python python bench/compare.py"
        )
    return velmoric


def versions(vm, talib: peer_finder.Peer, pta: peer_finder.Peer) -> dict[str, str]:
    out = {"velmoric": getattr(vm, "__version__", None) or "development build", "NumPy": np.__version__}
    if pta.available:
        import pandas

        out["pandas"] = pandas.__version__
    out["TA-Lib"] = talib.version if talib.available else "not installed"
    out[pta.label] = pta.version if pta.available else "not installed"
    if pta.available:
        try:
            import numba  # type: ignore

            out[f"numba (used by {pta.label})"] = numba.__version__
        except Exception:
            pass
    return out


def run_case(vm, case: case_list.Case, bars: case_list.Bars, peers: dict[str, peer_finder.Peer], repeat: int) -> Run:
    run = Run(case, bars.n)
    calls = {VELMORIC: case.vel(vm, bars)}
    extract = {VELMORIC: case.vel_out}
    for key, make, out in (("talib", case.talib, case.talib_out), ("pandas_ta", case.pta, case.pta_out)):
        if make is not None and peers[key].available:
            calls[key] = make(peers[key].module, bars)
            extract[key] = out
    # The compiled libraries share their rounds; pandas-ta, whose pandas
    # objects churn through memory, has rounds of its own after them, so
    # that its churn does not fall before the samples of one of them more
    # than before the other's.
    compiled = {key: fn for key, fn in calls.items() if key != "pandas_ta"}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        run.timed = timing.interleaved(compiled, repeat)
        if "pandas_ta" in calls:
            run.timed.update(timing.interleaved({"pandas_ta": calls["pandas_ta"]}, repeat))
    series: dict[str, dict[str, np.ndarray]] = {}
    for key, timed in run.timed.items():
        if timed.error is None:
            try:
                series[key] = extract[key](timed.result)
            except Exception as exc:
                timed.error = f"unexpected result: {type(exc).__name__}: {exc}"[:160]
        timed.result = None  # free the arrays
    if VELMORIC not in series:
        return run
    mine = series[VELMORIC]
    for key in ("talib", "pandas_ta"):
        if key not in series:
            continue
        diffs = []
        for output, vel_values in mine.items():
            if output not in series[key]:
                continue
            diffs.append(
                values.compare(
                    output, vel_values, series[key][output], case.skip_for(output),
                    case.settle.get(key, 0), key in case.align,
                )
            )
        run.diffs[key] = diffs
    return run


THREAD_BARS = 1_000_000
THREADS = 4


@dataclass
class ThreadFigure:
    """Every shared indicator computed on one series by one thread, against
    the same work on THREADS different series by as many threads at once."""

    bars: int
    one: float
    many: float

    @property
    def ratio(self) -> float:
        return self.many / self.one


def thread_figure(vm, cases: list[case_list.Case], seed: int, rounds: int) -> ThreadFigure:
    import threading

    series = [case_list.Bars(ohlcv.make_ohlcv(THREAD_BARS, seed + k), False) for k in range(THREADS)]
    present = [c for c in cases if all(hasattr(vm, name) for name in c.requires)]
    work = [[c.vel(vm, bars) for c in present] for bars in series]

    def run(calls) -> None:
        for call in calls:
            call()

    run(work[0])  # warm-up
    ones, manys = [], []
    for _ in range(rounds):
        start = time.perf_counter()
        run(work[0])
        ones.append(time.perf_counter() - start)
        threads = [threading.Thread(target=run, args=(calls,)) for calls in work]
        start = time.perf_counter()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        manys.append(time.perf_counter() - start)
    return ThreadFigure(THREAD_BARS, min(ones), min(manys))


def thread_lines(fig: ThreadFigure) -> list[str]:
    return [
        f"Every shared indicator on one {fig.bars:,}-bar series: {timing.format_seconds(fig.one)} in one thread; "
        f"on {THREADS} different series in {THREADS} threads at once: {timing.format_seconds(fig.many)} "
        f"({fig.ratio:.2f} times the one thread's time; best of the rounds).",
    ]


def strategy_ids(vm) -> list[str]:
    registry = vm.get_strategy_registry()
    entries = registry.get("strategies", registry) if isinstance(registry, dict) else registry
    if isinstance(entries, dict):
        return list(entries)
    return [e["id"] if isinstance(e, dict) else str(e) for e in entries]


def run_strategies(vm, ids: list[str], bars: dict[str, np.ndarray], repeat: int, seed: int) -> list[StrategyRun]:
    data = {
        "closes": bars["close"], "opens": bars["open"], "highs": bars["high"],
        "lows": bars["low"], "volumes": bars["volume"],
    }
    partner: np.ndarray | None = None
    out = []
    for sid in ids:
        log(f"  strategy {sid}")
        config = None
        note = ""
        try:
            vm.run_strategy(sid, data)
        except ValueError as exc:
            # The pair strategies take their second series from the configuration.
            if "secondCloses" in str(exc):
                if partner is None:
                    partner = ohlcv.partner_closes(bars["close"], seed)
                config = {"second_closes": partner}
                note = "second series given as second_closes"
        except Exception:
            pass  # reported by the timed run below
        timed = timing.interleaved({sid: lambda sid=sid, config=config: vm.run_strategy(sid, data, config)}, repeat)[sid]
        run = StrategyRun(sid, len(bars["close"]), timed, note=note)
        if timed.error is None:
            signals = np.asarray(timed.result)
            run.buys, run.sells = int((signals == 1).sum()), int((signals == -1).sum())
            timed.result = None
        out.append(run)
    return out


# --- tables ---------------------------------------------------------------

def _ratio(mine: timing.Timed | None, theirs: timing.Timed | None) -> str:
    if mine is None or theirs is None or mine.median is None or theirs.median is None or theirs.median == 0:
        return "-"
    r = mine.median / theirs.median
    return f"{r:.2g}" if r < 10 else f"{r:.0f}"


def _time_cell(t: timing.Timed | None, notes: Footnotes, who: str) -> str:
    if t is None:
        return "-"
    if t.error is not None:
        return "error " + notes.mark(f"{who}: {t.error}")
    return timing.format_seconds(t.median)


def _delta_cell(run: Run, key: str, notes: Footnotes) -> str:
    diffs = run.diffs.get(key)
    if not diffs:
        return "-"
    problems = [d for d in diffs if d.problem]
    if len(problems) == len(diffs):
        return "n/a " + notes.mark(f"{run.case.name}: {problems[0].problem}")
    if key in run.case.agree_only:
        share = min(d.equal_share for d in diffs if d.equal_share is not None)
        return f"{values.format_share(share)} equal"
    worst = max((d.headline for d in diffs if d.headline is not None), default=None)
    cell = values.format_abs(worst)
    unsettled = [d for d in diffs if d.settled_from is not None and d.max_abs_settled is None]
    if unsettled:
        cell += " " + notes.mark(
            "Fewer bars than it takes the seeding difference to fade (see the values table): the "
            "figure still holds it."
        )
    return cell


def _case_notes(case: case_list.Case, peers: dict[str, peer_finder.Peer], present: list[str], notes: Footnotes) -> str:
    marks = []
    for key in present:
        text = case.note_for(key, peers[key])
        if text:
            marks.append(notes.mark(f"{case.name}, {peers[key].label}: {text}"))
    return "".join(marks)


def speed_table(runs: list[Run], peers: dict[str, peer_finder.Peer], markdown: bool, notes: Footnotes) -> str:
    labels = {k: p.label for k, p in peers.items()}
    present = [k for k in ("talib", "pandas_ta") if peers[k].available]
    headers = ["indicator", "bars", "velmoric"]
    for k in present:
        headers += [labels[k], f"vel/{labels[k]}"]
    headers += [f"max|Δ| {labels[k]}" for k in present] + ["notes"]
    rows = []
    for run in runs:
        row = [run.case.name, f"{run.bars:,}", _time_cell(run.timed.get(VELMORIC), notes, f"velmoric {run.case.name}")]
        for k in present:
            row += [
                _time_cell(run.timed.get(k), notes, f"{labels[k]} {run.case.name}"),
                _ratio(run.timed.get(VELMORIC), run.timed.get(k)),
            ]
        row += [_delta_cell(run, k, notes) for k in present]
        row.append(_case_notes(run.case, peers, present, notes))
        rows.append(row)
    right = set(range(1, len(headers) - 1))
    return report.render(headers, rows, markdown, right)


def values_table(runs: list[Run], peers: dict[str, peer_finder.Peer], markdown: bool, notes: Footnotes) -> str:
    labels = {k: p.label for k, p in peers.items()}
    headers = ["indicator", "parameters", "series", "peer", "from bar", "bars compared",
               "max|Δ| after warm-up", "max|Δ| after settling", "equal"]
    rows = []
    for run in runs:
        for key in ("talib", "pandas_ta"):
            for d in run.diffs.get(key, []):
                if d.problem:
                    rows.append([run.case.name, run.case.params, d.output, labels[key], "-", "0",
                                 "n/a " + notes.mark(f"{run.case.name}: {d.problem}"), "", ""])
                    continue
                settled = "=" if d.settled_from is None else (
                    f"{values.format_abs(d.max_abs_settled)} (from bar {d.settled_from:,})"
                    if d.max_abs_settled is not None else f"- (fewer than {d.settled_from:,} bars)"
                )
                rows.append([
                    run.case.name, run.case.params, d.output, labels[key], f"{d.start:,}", f"{d.compared:,}",
                    values.format_abs(d.max_abs), settled, values.format_share(d.equal_share),
                ])
    return report.render(headers, rows, markdown, {4, 5, 6, 8})


def strategy_table(runs: list[StrategyRun], markdown: bool) -> str:
    headers = ["strategy", "bars", "median time", "buys", "sells", "note"]
    rows = []
    for s in runs:
        if s.timed.error is not None:
            rows.append([s.id, f"{s.bars:,}", "-", "-", "-", s.timed.error])
            continue
        rows.append([s.id, f"{s.bars:,}", timing.format_seconds(s.timed.median), f"{s.buys:,}", f"{s.sells:,}", s.note])
    return report.render(headers, rows, markdown, {1, 2, 3, 4})


def main(argv: list[str] | None = None) -> int:
    args = parse_args(argv)
    vm = import_velmoric()
    talib = peer_finder.find_talib()
    pta = peer_finder.find_pandas_ta()
    peers = {"talib": talib, "pandas_ta": pta}
    lines_out: list[str] = []
    skipped: list[str] = []
    for p in peers.values():
        if p.note:
            skipped.append(f"note: {p.note}")

    selected = case_list.by_name(args.only_list)
    if args.only_list:
        known_ids: set[str] = set()
        try:
            known_ids = {i.lower() for i in strategy_ids(vm)}
        except Exception:
            pass
        for name in args.only_list:
            if (not case_list.by_name([name]) and name.lower() not in known_ids and name not in factor_bench.NAMES
                    and name not in dict(screens.SCREENS) and name not in combined_bench.NAMES):
                skipped.append(f"note: --only {name}: no indicator or strategy of that name")
    biggest = max(args.size_list)
    strategy_n = 0 if args.no_strategies else args.strategy_bars
    log(f"drawing {max(biggest, strategy_n):,} bars (seed {args.seed})")
    all_bars = ohlcv.make_ohlcv(max(biggest, strategy_n), args.seed)

    runs: list[Run] = []
    started = time.perf_counter()
    for case in selected:
        missing = [name for name in case.requires if not hasattr(vm, name)]
        if missing:
            skipped.append(f"skipped {case.name}: velmoric.{missing[0]} is not available yet")
            continue
        for n in args.size_list:
            log(f"{case.name}: {n:,} bars")
            bars = case_list.Bars(ohlcv.prefix(all_bars, n), pta.available)
            runs.append(run_case(vm, case, bars, peers, args.repeat))

    threads: ThreadFigure | None = None
    if not args.no_threads and selected:
        log(f"{THREADS} threads on {THREAD_BARS:,} bars")
        threads = thread_figure(vm, selected, args.seed, min(args.repeat, 5))

    strategy_runs: list[StrategyRun] = []
    if strategy_n:
        if not hasattr(vm, "run_strategy") or not hasattr(vm, "get_strategy_registry"):
            skipped.append("skipped strategies: velmoric.run_strategy is not available yet")
        else:
            ids = strategy_ids(vm)
            if args.only_list:
                wanted = {s.lower() for s in args.only_list}
                ids = [i for i in ids if i.lower() in wanted]
            log(f"strategies: {len(ids)} on {strategy_n:,} bars")
            strategy_runs = run_strategies(vm, ids, ohlcv.prefix(all_bars, strategy_n), min(args.repeat, 5), args.seed)
    factor_runs: list[factor_bench.FactorRun] = []
    combined_runs: list[factor_bench.FactorRun] = []
    if not args.no_factors:
        log(f"factors on {factor_bench.REPORTS:,} reports")
        factor_runs = factor_bench.run(vm, min(args.repeat, 5), args.seed, args.only_list or None)
        log(f"combined strategies on {combined_bench.RECORDS:,} records and {combined_bench.BARS:,} bars")
        combined_runs = combined_bench.run(vm, min(args.repeat, 3), args.seed, args.only_list or None)
    screen_runs = []
    if args.screen_records:
        log(f"fundamental screens on {args.screen_records:,} records")
        screen_runs = screens.run_screens(vm, args.screen_records, min(args.repeat, 5), args.seed, args.only_list)
    log(f"done in {time.perf_counter() - started:.0f} s")

    md = args.markdown
    notes = Footnotes()
    machine = report.machine_lines(versions(vm, talib, pta))
    h = (lambda t: f"### {t}") if md else (lambda t: f"{t}\n{'=' * len(t)}")
    body: list[str] = []
    body += [h("Time per call (median) and largest difference of the values"), ""]
    body += [
        "Times are medians over interleaved rounds in one process (velmoric's and TA-Lib's rounds "
        "together, pandas-ta's after them); vel/peer below 1 means velmoric is "
        "faster. max|Δ| is the largest absolute difference from the peer on the bars where both have a "
        "value, after both warm-ups (and after the settling bars where a seeding difference fades; see "
        "the values table).",
        "",
    ]
    if runs:
        body += [speed_table(runs, peers, md, notes), ""]
        last = [r for r in runs if r.bars == biggest and r.diffs]
        if last:
            body += [h(f"Values compared on {biggest:,} bars"), "", values_table(last, peers, md, notes), ""]
    if threads:
        body += [h("Threads"), ""] + thread_lines(threads) + [""]
    if strategy_runs:
        body += [h(f"run_strategy on {strategy_n:,} bars"), "", strategy_table(strategy_runs, md), ""]
    if factor_runs:
        body += [h(f"Factor functions on {factor_bench.REPORTS:,} reports"), "",
                 factor_bench.table(factor_runs, md, report.render), ""]
    if combined_runs:
        body += [h("Combined strategies over records and bars"), "",
                 combined_bench.table(combined_runs, md, report.render), ""]
    if screen_runs:
        body += [h(f"Fundamental screens on {args.screen_records:,} records"), "",
                 screens.screen_table(screen_runs, md), ""]
    if notes.texts:
        body += [h("Notes"), ""] + [(f"{t}  " if md else t) for t in notes.lines()] + [""]

    skipped_block = [(f"- {s}" if md else s) for s in skipped]
    machine_block = [(f"- {m}" if md else m) for m in machine]
    lines_out += machine_block + [""] + (skipped_block + [""] if skipped_block else []) + body
    print("\n".join(lines_out).rstrip())

    if args.write_results:
        write_results(Path(args.write_results), args, runs, strategy_runs, strategy_n, peers, skipped, machine,
                      factor_runs, threads)
        log(f"wrote {args.write_results}")
    return 0


def write_results(path: Path, args, runs, strategy_runs, strategy_n, peers, skipped, machine, factor_runs=(),
                  threads=None) -> None:
    notes = Footnotes()
    biggest = max(args.size_list)
    out = [
        "## Benchmarks",
        "",
        "`bench/compare.py` times velmoric against TA-Lib and pandas-ta on the same synthetic bars "
        "and compares their values. The bars are a seeded random walk of 1 % steps, pulled gently "
        "back towards 100 so that a million bars stay within realistic prices; highs and lows "
        "enclose open and close, volumes are positive. Install the `bench` extra and run "
        "`python bench/compare.py` (`--sizes`, `--repeat`, `--only`, `--markdown`, "
        "`--write-results`). pandas-ta releases need Python 3.12 or later; on older interpreters "
        "the harness takes the fork pandas-ta-classic when it is installed, and skips the column "
        "otherwise.",
        "",
        "Machine of the run below:",
        "",
    ]
    out += [f"- {m}" for m in machine] + [""]
    out += [
        f"Settings: bar counts {', '.join(f'{n:,}' for n in args.size_list)}; {args.repeat} timed rounds; "
        "pandas-ta with `talib=False` (its own code, not its TA-Lib shortcut).",
        "",
    ]
    if skipped:
        out += [f"- {s}" for s in skipped] + [""]
    out += [
        "### Time per call (median) and largest difference of the values",
        "",
        "vel/peer below 1 means velmoric is faster. max|Δ| is the largest absolute difference from the "
        "peer on the bars where both have a value, after both warm-ups (after the settling bars where a "
        "seeding difference fades).",
        "",
    ]
    if runs:
        out += [speed_table(runs, peers, True, notes), ""]
        last = [r for r in runs if r.bars == biggest and r.diffs]
        if last:
            out += [f"### Values compared on {biggest:,} bars", "", values_table(last, peers, True, notes), ""]
    if threads:
        out += ["### Threads", ""] + thread_lines(threads) + [""]
    if strategy_runs:
        out += [f"### run_strategy on {strategy_n:,} bars", "", strategy_table(strategy_runs, True), ""]
    if factor_runs:
        out += [f"### Factor functions on {factor_bench.REPORTS:,} reports", "",
                factor_bench.table(factor_runs, True, report.render), ""]
    if notes.texts:
        out += ["### Notes", ""] + [f"{t}  " for t in notes.lines()] + [""]
    path.write_text("\n".join(out).rstrip() + "\n", encoding="utf-8")


if __name__ == "__main__":
    sys.exit(main())
