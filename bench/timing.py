"""Interleaved wall-clock timing of several callables in one process.

Each callable is called once untimed (to load code, fill caches and let JIT
compilers such as numba's finish), and that call's result is kept for the
value comparison. Then every round times each callable once, in an order
that rotates from round to round, so drift in the machine's state (clock
speed, other load) spreads over all libraries alike. The reported figure is
the median over the rounds of the time per call. Each sample follows an
untimed call of its own callable, so that no library pays for the state the
one before it left behind (caches filled with other data, memory handed back
to the system that the next large allocation faults in again); with the
rotation alone, the library that follows a slow, memory-hungry one in most
rounds would pay it most.

Fast calls are batched: a sample runs a callable ``k`` times in a row, with
``k`` chosen from the untimed call so that one sample lasts about
``TARGET_SAMPLE_S``; the sample's time is divided by ``k``.
"""

from __future__ import annotations

import gc
import math
import statistics
import time
from dataclasses import dataclass, field
from typing import Any, Callable

TARGET_SAMPLE_S = 0.01
SLOW_CALL_S = 2.0  # a call slower than this gets at most SLOW_ROUNDS rounds
SLOW_ROUNDS = 3


@dataclass
class Timed:
    """What one callable gave: its first result, or the error it raised."""

    result: Any = None
    error: str | None = None
    samples: list[float] = field(default_factory=list)

    @property
    def median(self) -> float | None:
        return statistics.median(self.samples) if self.samples else None


def _once(fn: Callable[[], Any]) -> tuple[Any, float]:
    start = time.perf_counter()
    result = fn()
    return result, time.perf_counter() - start


def interleaved(calls: dict[str, Callable[[], Any]], rounds: int) -> dict[str, Timed]:
    """Time every callable of ``calls`` over ``rounds`` interleaved rounds."""
    out: dict[str, Timed] = {}
    batch: dict[str, int] = {}
    budget: dict[str, int] = {}
    quick: dict[str, bool] = {}  # slow calls get no untimed call before a sample
    for name, fn in calls.items():
        timed = Timed()
        try:
            timed.result, first = _once(fn)
            # A second untimed call: the first may include one-off costs
            # (imports, JIT compilation) that would mislead the batch size.
            # A slow call has no batch to size, and is not repeated.
            second = _once(fn)[1] if first < SLOW_CALL_S else first
        except Exception as exc:  # a library refusing the input is a result too
            timed.error = f"{type(exc).__name__}: {exc}".splitlines()[0][:160]
            out[name] = timed
            continue
        per_call = max(min(first, second), 1e-7)
        batch[name] = max(1, math.ceil(TARGET_SAMPLE_S / per_call))
        quick[name] = per_call < SLOW_CALL_S
        budget[name] = rounds if quick[name] else min(rounds, SLOW_ROUNDS)
        out[name] = timed

    names = [n for n in calls if out[n].error is None]
    for r in range(rounds):
        order = names[r % len(names):] + names[: r % len(names)] if names else []
        for name in order:
            if len(out[name].samples) >= budget[name]:
                continue
            fn, k = calls[name], batch[name]
            gc_was_enabled = gc.isenabled()
            gc.disable()
            try:
                if quick[name]:
                    fn()
                start = time.perf_counter()
                for _ in range(k):
                    fn()
                elapsed = time.perf_counter() - start
            finally:
                if gc_was_enabled:
                    gc.enable()
            out[name].samples.append(elapsed / k)
    return out


def format_seconds(seconds: float | None) -> str:
    """A time per call with a unit that keeps three significant digits."""
    if seconds is None:
        return "-"
    if seconds < 1e-3:
        return f"{seconds * 1e6:.3g} µs"
    if seconds < 1.0:
        return f"{seconds * 1e3:.3g} ms"
    return f"{seconds:.3g} s"
