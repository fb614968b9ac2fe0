"""Synthetic OHLCV bars shared by every library in the benchmark.

One seeded random walk is drawn at the largest size asked for; each smaller
size is a prefix of it, so every library and every size sees the same bars.
"""

from __future__ import annotations

import numpy as np

SEED = 20240601


def make_ohlcv(n: int, seed: int = SEED) -> dict[str, np.ndarray]:
    """Return contiguous float64 arrays ``open``, ``high``, ``low``, ``close``, ``volume``.

    Closes follow a geometric random walk (about 1 % per bar) from 100; each
    open is the previous close moved by a small gap; highs and lows stretch
    beyond ``max(open, close)`` and ``min(open, close)`` by a random share of
    the price; volumes are positive whole numbers (log-normal).
    """
    rng = np.random.default_rng(seed)
    close = 100.0 * np.exp(np.cumsum(rng.normal(0.0, 0.01, n)))
    gap = rng.normal(0.0, 0.002, n)
    open_ = np.empty(n)
    open_[0] = 100.0
    open_[1:] = close[:-1] * (1.0 + gap[1:])
    top = np.maximum(open_, close)
    bottom = np.minimum(open_, close)
    high = top * (1.0 + np.abs(rng.normal(0.0, 0.004, n)))
    low = bottom * (1.0 - np.abs(rng.normal(0.0, 0.004, n)))
    volume = np.maximum(1.0, np.round(rng.lognormal(11.0, 0.6, n)))
    bars = {"open": open_, "high": high, "low": low, "close": close, "volume": volume}
    check_bars(bars)
    return bars


def check_bars(bars: dict[str, np.ndarray]) -> None:
    """Raise AssertionError unless the bars are well formed."""
    o, h, l, c, v = (bars[k] for k in ("open", "high", "low", "close", "volume"))
    assert np.all(h >= np.maximum(o, c)), "high below open or close"
    assert np.all(l <= np.minimum(o, c)), "low above open or close"
    assert np.all(v > 0), "volume not positive"
    assert all(np.isfinite(x).all() for x in (o, h, l, c, v)), "non-finite bar"


def prefix(bars: dict[str, np.ndarray], n: int) -> dict[str, np.ndarray]:
    """The first ``n`` bars, as contiguous arrays (views of the full series)."""
    return {k: np.ascontiguousarray(a[:n]) for k, a in bars.items()}
