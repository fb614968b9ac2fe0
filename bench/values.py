"""Comparing one output series of velmoric with the same series of a peer."""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np

# Two values count as equal when they differ by at most this share of the
# peer's value (or absolutely, for values below 1 in size).
EQUAL_TOLERANCE = 1e-9


@dataclass
class Diff:
    output: str
    start: int = 0  # first bar compared
    compared: int = 0  # bars compared
    max_abs: float | None = None  # largest |velmoric - peer| from ``start``
    settled_from: int | None = None  # first bar of the settled comparison
    max_abs_settled: float | None = None
    equal_share: float | None = None  # share of compared bars within EQUAL_TOLERANCE
    problem: str | None = None  # why nothing could be compared

    @property
    def headline(self) -> float | None:
        """The figure that stands for the comparison: after settling where it applies."""
        if self.settled_from is not None and self.max_abs_settled is not None:
            return self.max_abs_settled
        return self.max_abs


def _first_finite(x: np.ndarray) -> int | None:
    idx = np.flatnonzero(np.isfinite(x))
    return int(idx[0]) if idx.size else None


def compare(output: str, vel: np.ndarray, peer: np.ndarray, vel_skip: int, settle: int, align: bool) -> Diff:
    diff = Diff(output)
    vel = np.asarray(vel, dtype=float)
    peer = np.asarray(peer, dtype=float)
    if vel.shape != peer.shape:
        diff.problem = f"lengths differ ({vel.shape[0]} vs {peer.shape[0]})"
        return diff
    vel_first = _first_finite(vel)
    peer_first = _first_finite(peer)
    if vel_first is None or peer_first is None:
        diff.problem = "no finite values" + (" from velmoric" if vel_first is None else " from the peer")
        return diff
    start = max(vel_first, peer_first, vel_skip)
    idx = np.arange(vel.shape[0])
    mask = np.isfinite(vel) & np.isfinite(peer) & (idx >= start)
    if not mask.any():
        diff.start = start
        diff.problem = "no bar where both have a value"
        return diff
    delta = vel - peer
    if align:
        delta = delta - delta[np.flatnonzero(mask)[0]]
    absdelta = np.abs(delta)
    diff.start = start
    diff.compared = int(mask.sum())
    diff.max_abs = float(absdelta[mask].max())
    scale = np.maximum(1.0, np.abs(peer))
    diff.equal_share = float((absdelta[mask] <= EQUAL_TOLERANCE * scale[mask]).mean())
    if settle:
        diff.settled_from = start + settle
        later = mask & (idx >= start + settle)
        if later.any():
            diff.max_abs_settled = float(absdelta[later].max())
    return diff


def format_abs(x: float | None) -> str:
    if x is None:
        return "-"
    if x == 0.0:
        return "0"
    return f"{x:.1e}"


def format_share(x: float | None) -> str:
    if x is None:
        return "-"
    if x == 1.0:
        return "100%"
    pct = 100.0 * x
    if pct >= 99.0:
        return f"{min(pct, 99.999):.3f}%"
    return f"{pct:.1f}%" if pct >= 0.1 else f"{pct:.2g}%"
