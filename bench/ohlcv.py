"""Synthetic OHLCV bars shared by every library in the benchmark.

One seeded random walk is drawn at the largest size asked for; each smaller
size is a prefix of it, so every library and every size sees the same bars.
"""

from __future__ import annotations

import numpy as np

SEED = 20240601
VOLATILITY = 0.01  # standard deviation of the log return per bar
PULL = 0.0005  # share of the log distance from 100 taken back per bar


def make_ohlcv(n: int, seed: int = SEED) -> dict[str, np.ndarray]:
    """Return contiguous float64 arrays ``open``, ``high``, ``low``, ``close``, ``volume``.

    Closes follow a geometric random walk (about 1 % per bar) around 100; each
    open is the previous close moved by a small gap; highs and lows stretch
    beyond ``max(open, close)`` and ``min(open, close)`` by a random share of
    the price; volumes are positive whole numbers (log-normal).
    """
    rng = np.random.default_rng(seed)
    steps = rng.normal(0.0, VOLATILITY, n)
    # log(close / 100) walks with a weak pull back to 0, so that a million
    # bars stay in a band of realistic prices (a free walk of 1 % steps
    # wanders over ten orders of magnitude in that time).
    log_price = np.empty(n)
    level = 0.0
    keep = 1.0 - PULL
    for i in range(n):
        level = level * keep + steps[i]
        log_price[i] = level
    close = 100.0 * np.exp(log_price)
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


def partner_closes(close: np.ndarray, seed: int = SEED) -> np.ndarray:
    """A second close series that moves with ``close`` (for pair strategies):
    half its price, times a small mean-reverting spread."""
    rng = np.random.default_rng(seed + 1)
    shocks = rng.normal(0.0, 0.003, close.shape[0])
    spread = np.empty_like(shocks)
    level = 0.0
    for i in range(shocks.shape[0]):
        level = level * 0.98 + shocks[i]
        spread[i] = level
    return 0.5 * close * np.exp(spread)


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
