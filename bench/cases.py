"""The indicators that velmoric shares with TA-Lib and pandas-ta.

Each case says how every library computes the indicator on the same bars
with the same parameters, how to pull the comparable series out of each
result, and where the libraries' definitions part ways (the notes).

Values are compared per output series on the positions where both series are
finite, from the later of the two warm-ups on: a peer's warm-up ends at its
first finite value; velmoric's is given by ``vel_skip`` where velmoric fills
the early bars with growing windows, running means or zeros instead of NaN.
``settle`` gives, per peer, the number of further bars after which a
difference that comes from a different seeding of a recursive average has
faded; the comparison is reported both before and after it.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Callable

import numpy as np

Series = dict[str, np.ndarray]


class Bars:
    """The bars of one size in the forms the libraries take."""

    def __init__(self, arrays: dict[str, np.ndarray], want_pandas: bool):
        self.o = arrays["open"]
        self.h = arrays["high"]
        self.l = arrays["low"]
        self.c = arrays["close"]
        self.v = arrays["volume"]
        self.n = len(self.c)
        if want_pandas:
            import pandas as pd

            self.O, self.H, self.L, self.C, self.V = (
                pd.Series(x, copy=True) for x in (self.o, self.h, self.l, self.c, self.v)
            )


@dataclass
class Case:
    name: str  # as shown in tables and matched by --only
    params: str  # the parameters used, as shown
    requires: tuple[str, ...]  # velmoric functions it needs
    vel: Callable[[Any, Bars], Callable[[], Any]]
    vel_out: Callable[[Any], Series]
    talib: Callable[[Any, Bars], Callable[[], Any]] | None = None
    talib_out: Callable[[Any], Series] | None = None
    pta: Callable[[Any, Bars], Callable[[], Any]] | None = None
    pta_out: Callable[[Any], Series] | None = None
    vel_skip: int | dict[str, int] = 0  # velmoric's warm-up, all outputs or per output
    settle: dict[str, int] = field(default_factory=dict)  # per peer key
    align: frozenset[str] = frozenset()  # peers whose series differ by a constant
    agree_only: frozenset[str] = frozenset()  # peers whose definitions differ: only the share of equal values counts
    # per peer key: a text, or a function of the peer found (for notes that
    # hold for one release only) giving a text or None
    notes: dict[str, str | Callable[[Any], str | None]] = field(default_factory=dict)
    aliases: tuple[str, ...] = ()  # further names for --only

    def note_for(self, key: str, peer: Any) -> str | None:
        note = self.notes.get(key)
        return note(peer) if callable(note) else note

    def skip_for(self, output: str) -> int:
        if isinstance(self.vel_skip, dict):
            return self.vel_skip.get(output, 0)
        return self.vel_skip


def _is_pandas_ta_04(peer: Any) -> bool:
    """pandas-ta itself in its 0.4 line (not the pandas-ta-classic fork)."""
    return peer.label == "pandas-ta" and str(peer.version).startswith("0.4")


def _pta(v04: str | None, other: str | None) -> Callable[[Any], str | None]:
    """A note on pandas-ta 0.4 and another on the pandas-ta-classic fork, whose
    own implementations of several indicators follow TA-Lib's seeding."""
    return lambda peer: v04 if _is_pandas_ta_04(peer) else other


def _col(df: Any, prefix: str) -> np.ndarray:
    for name in df.columns:
        if str(name).startswith(prefix):
            return df[name].to_numpy(dtype=float)
    raise KeyError(f"no column starting with {prefix!r} in {list(df.columns)}")


def _arr(x: Any) -> np.ndarray:
    return np.asarray(x, dtype=float)


def _one(name: str) -> Callable[[Any], Series]:
    return lambda r: {name: _arr(r)}


# pandas-ta calls TA-Lib itself when TA-Lib is installed; talib=False keeps
# its own (pandas/numpy/numba) implementation in the race.
NATIVE = {"talib": False}


CASES: list[Case] = [
    Case(
        "SMA", "period 20", ("sma",),
        vel=lambda vm, b: lambda: vm.sma(b.c, 20),
        vel_out=_one("sma"),
        talib=lambda ta, b: lambda: ta.SMA(b.c, 20),
        talib_out=_one("sma"),
        pta=lambda pt, b: lambda: pt.sma(b.C, 20, **NATIVE),
        pta_out=_one("sma"),
    ),
    Case(
        "EMA", "period 20", ("ema",),
        vel=lambda vm, b: lambda: vm.ema(b.c, 20),
        vel_out=_one("ema"),
        talib=lambda ta, b: lambda: ta.EMA(b.c, 20),
        talib_out=_one("ema"),
        pta=lambda pt, b: lambda: pt.ema(b.C, 20, **NATIVE),
        pta_out=_one("ema"),
    ),
    Case(
        "WMA", "period 20", ("wma",),
        vel=lambda vm, b: lambda: vm.wma(b.c, 20),
        vel_out=_one("wma"),
        talib=lambda ta, b: lambda: ta.WMA(b.c, 20),
        talib_out=_one("wma"),
        pta=lambda pt, b: lambda: pt.wma(b.C, 20, **NATIVE),
        pta_out=_one("wma"),
    ),
    Case(
        "RSI", "period 14", ("rsi",),
        vel=lambda vm, b: lambda: vm.rsi(b.c, {"period": 14}),
        vel_out=_one("rsi"),
        talib=lambda ta, b: lambda: ta.RSI(b.c, 14),
        talib_out=_one("rsi"),
        pta=lambda pt, b: lambda: pt.rsi(b.C, 14, **NATIVE),
        pta_out=_one("rsi"),
        settle={"pandas_ta": 500},
        notes={
            "pandas_ta": _pta(
                "pandas-ta's RSI smooths gains and losses with an exponential average (alpha 1/14) "
                "that starts at the first change (bar 1); velmoric and TA-Lib seed both averages "
                "with the mean of the first 14 changes at bar 14. The seeding difference fades as "
                "the bars go on.",
                None,
            ),
        },
    ),
    Case(
        "MACD", "12, 26, 9", ("macd",),
        vel=lambda vm, b: lambda: vm.macd(b.c, {"fast_period": 12, "slow_period": 26, "signal_period": 9}),
        vel_out=lambda r: {"macd": _arr(r["macd"]), "signal": _arr(r["signal"]), "histogram": _arr(r["histogram"])},
        talib=lambda ta, b: lambda: ta.MACD(b.c, 12, 26, 9),
        talib_out=lambda r: {"macd": _arr(r[0]), "signal": _arr(r[1]), "histogram": _arr(r[2])},
        pta=lambda pt, b: lambda: pt.macd(b.C, 12, 26, 9, **NATIVE),
        pta_out=lambda r: {"macd": _col(r, "MACD_"), "signal": _col(r, "MACDs_"), "histogram": _col(r, "MACDh_")},
        settle={"talib": 300},
        notes={
            "talib": "TA-Lib starts its fast EMA where the slow one starts (bar 25, seeded with the "
            "mean of closes 14..25) and shows nothing before bar 33; velmoric seeds the fast EMA "
            "at bar 11 with the mean of closes 0..11. The MACD lines differ at first and meet "
            "as the fast EMA forgets its seed.",
        },
    ),
    Case(
        "Bollinger bands", "period 20, 2 std", ("bb",),
        aliases=("bbands", "bollinger"),
        vel=lambda vm, b: lambda: vm.bb(b.c, {"period": 20, "std_dev": 2.0}),
        vel_out=lambda r: {"upper": _arr(r["upper"]), "middle": _arr(r["middle"]), "lower": _arr(r["lower"])},
        talib=lambda ta, b: lambda: ta.BBANDS(b.c, 20, 2.0, 2.0, 0),
        talib_out=lambda r: {"upper": _arr(r[0]), "middle": _arr(r[1]), "lower": _arr(r[2])},
        pta=lambda pt, b: lambda: pt.bbands(b.C, length=20, ddof=0, **NATIVE),
        pta_out=lambda r: {"upper": _col(r, "BBU_"), "middle": _col(r, "BBM_"), "lower": _col(r, "BBL_")},
        notes={
            "pandas_ta": lambda peer: "pandas-ta is called with ddof=0, the population standard "
            "deviation that velmoric and TA-Lib use"
            + (": pandas-ta 0.4 falls back to the sample deviation (ddof=1) when ddof is not given."
               if _is_pandas_ta_04(peer) else "."),
        },
    ),
    Case(
        "ATR", "period 14", ("atr",),
        vel=lambda vm, b: lambda: vm.atr(b.h, b.l, b.c, {"period": 14}),
        vel_out=lambda r: {"atr": _arr(r["atr_line"])},
        talib=lambda ta, b: lambda: ta.ATR(b.h, b.l, b.c, 14),
        talib_out=_one("atr"),
        pta=lambda pt, b: lambda: pt.atr(b.H, b.L, b.C, 14, **NATIVE),
        pta_out=_one("atr"),
        vel_skip=13,
        settle={"talib": 600, "pandas_ta": 600},
        notes={
            "talib": "velmoric's ATR is Wilder's average of the true range from bar 0 (running means "
            "up to bar 13, bar 0's range being high - low); TA-Lib seeds it at bar 14 with the "
            "mean of the true ranges of bars 1..14. Compared from bar 13; the seeding difference "
            "fades as the bars go on. velmoric's `atr` also returns the true ranges (`tr_line`), a "
            "second series that TA-Lib's ATR does not write; at 1,000,000 bars writing it is about "
            "a fifth of the call.",
            "pandas_ta": _pta(
                "pandas-ta 0.4 seeds the ATR as velmoric does.",
                "pandas-ta-classic seeds the ATR as TA-Lib does.",
            ),
        },
    ),
    Case(
        "ADX", "period 14", ("adx",),
        vel=lambda vm, b: lambda: vm.adx(b.h, b.l, b.c, {"period": 14}),
        vel_out=lambda r: {"adx": _arr(r["adx"]), "+DI": _arr(r["plus_di"]), "-DI": _arr(r["minus_di"])},
        talib=lambda ta, b: lambda: (
            ta.ADX(b.h, b.l, b.c, 14), ta.PLUS_DI(b.h, b.l, b.c, 14), ta.MINUS_DI(b.h, b.l, b.c, 14)
        ),
        talib_out=lambda r: {"adx": _arr(r[0]), "+DI": _arr(r[1]), "-DI": _arr(r[2])},
        pta=lambda pt, b: lambda: pt.adx(b.H, b.L, b.C, 14, **NATIVE),
        pta_out=lambda r: {"adx": _col(r, "ADX_"), "+DI": _col(r, "DMP_"), "-DI": _col(r, "DMN_")},
        vel_skip={"adx": 27, "+DI": 13, "-DI": 13},
        settle={"talib": 1200, "pandas_ta": 1200},
        notes={
            "talib": "Timed as three TA-Lib calls (ADX, PLUS_DI, MINUS_DI): velmoric returns all three "
            "series at once. velmoric smooths true range and directional movement with Wilder "
            "averages from bar 0 (running means at first); TA-Lib starts them at bar 13 from "
            "plain sums and the ADX at bar 27. The seeding difference fades as the bars go on.",
            "pandas_ta": _pta(
                "pandas-ta 0.4 seeds its Wilder averages of true range and directional movement in "
                "a third way; the difference fades as the bars go on.",
                "pandas-ta-classic seeds the averages as TA-Lib does.",
            ),
        },
    ),
    Case(
        "CCI", "period 20", ("cci",),
        vel=lambda vm, b: lambda: vm.cci(b.h, b.l, b.c, {"period": 20}),
        vel_out=_one("cci"),
        talib=lambda ta, b: lambda: ta.CCI(b.h, b.l, b.c, 20),
        talib_out=_one("cci"),
        pta=lambda pt, b: lambda: pt.cci(b.H, b.L, b.C, 20, **NATIVE),
        pta_out=_one("cci"),
        notes={
            "pandas_ta": lambda peer: (
                f"pandas-ta {peer.version}'s own CCI (talib=False) computes "
                "tp - sma(tp) / (0.015 * mad), the parentheses around tp - sma(tp) missing, so its "
                "values are no CCI; with TA-Lib installed and talib left on, pandas-ta returns "
                "TA-Lib's CCI instead. velmoric agrees with TA-Lib."
            ) if _is_pandas_ta_04(peer) else None,
        },
    ),
    Case(
        "Stochastic", "%K 14, %D 3", ("stochastic_oscillator",),
        aliases=("stoch", "stochf"),
        vel=lambda vm, b: lambda: vm.stochastic_oscillator(b.h, b.l, b.c, {"k_period": 14, "d_period": 3}),
        vel_out=lambda r: {"%K": _arr(r["k"]), "%D": _arr(r["d"])},
        talib=lambda ta, b: lambda: ta.STOCHF(b.h, b.l, b.c, 14, 3, 0),
        talib_out=lambda r: {"%K": _arr(r[0]), "%D": _arr(r[1])},
        pta=lambda pt, b: lambda: pt.stoch(b.H, b.L, b.C, k=14, d=3, smooth_k=1, **NATIVE),
        pta_out=lambda r: {"%K": _col(r, "STOCHk_"), "%D": _col(r, "STOCHd_")},
        notes={
            "talib": "velmoric's stochastic is the fast one (%K unsmoothed, %D its 3-bar mean): "
            "compared with TA-Lib's STOCHF.",
            "pandas_ta": "Compared with pandas-ta's stoch with smooth_k=1 (the fast stochastic).",
        },
    ),
    Case(
        "Williams %R", "period 14", ("williams_r",),
        aliases=("willr", "wr"),
        vel=lambda vm, b: lambda: vm.williams_r(b.h, b.l, b.c, {"period": 14}),
        vel_out=_one("%R"),
        talib=lambda ta, b: lambda: ta.WILLR(b.h, b.l, b.c, 14),
        talib_out=_one("%R"),
        pta=lambda pt, b: lambda: pt.willr(b.H, b.L, b.C, 14, **NATIVE),
        pta_out=_one("%R"),
        vel_skip=13,
        notes={
            "talib": "velmoric fills bars 0..12 from growing windows where the peers have no value; "
            "compared from bar 13.",
        },
    ),
    Case(
        "OBV", "", ("obv",),
        vel=lambda vm, b: lambda: vm.obv(b.c, b.v),
        vel_out=_one("obv"),
        talib=lambda ta, b: lambda: ta.OBV(b.c, b.v),
        talib_out=_one("obv"),
        pta=lambda pt, b: lambda: pt.obv(b.C, b.V, **NATIVE),
        pta_out=_one("obv"),
        align=frozenset({"talib", "pandas_ta"}),
        notes={
            "talib": "Running totals that start differently: velmoric starts at 0, TA-Lib at the first "
            "bar's volume. The series differ by that constant; compared after removing it.",
            "pandas_ta": _pta(
                "pandas-ta 0.4 has no value on bar 0 and then runs as velmoric does.",
                "pandas-ta-classic starts at the first bar's volume, as TA-Lib does (compared "
                "after removing that constant).",
            ),
        },
    ),
    Case(
        "MFI", "period 14", ("mfi",),
        vel=lambda vm, b: lambda: vm.mfi(b.h, b.l, b.c, b.v, {"period": 14}),
        vel_out=_one("mfi"),
        talib=lambda ta, b: lambda: ta.MFI(b.h, b.l, b.c, b.v, 14),
        talib_out=_one("mfi"),
        pta=lambda pt, b: lambda: pt.mfi(b.H, b.L, b.C, b.V, 14, **NATIVE),
        pta_out=_one("mfi"),
        vel_skip=14,
        notes={
            "talib": "velmoric fills bars 0..13 from growing windows (bar 0 counting as a rising bar); "
            "compared from bar 14, where every window holds 14 price changes.",
        },
    ),
    Case(
        "A/D line", "", ("accumulation_distribution",),
        aliases=("ad", "adl"),
        vel=lambda vm, b: lambda: vm.accumulation_distribution(b.h, b.l, b.c, b.v),
        vel_out=_one("ad"),
        talib=lambda ta, b: lambda: ta.AD(b.h, b.l, b.c, b.v),
        talib_out=_one("ad"),
        pta=lambda pt, b: lambda: pt.ad(b.H, b.L, b.C, b.V, **NATIVE),
        pta_out=_one("ad"),
    ),
    Case(
        "Aroon", "period 25", ("aroon",),
        vel=lambda vm, b: lambda: vm.aroon(b.h, b.l, {"period": 25}),
        vel_out=lambda r: {"up": _arr(r["up"]), "down": _arr(r["down"])},
        talib=lambda ta, b: lambda: ta.AROON(b.h, b.l, 25),
        talib_out=lambda r: {"down": _arr(r[0]), "up": _arr(r[1])},
        pta=lambda pt, b: lambda: pt.aroon(b.H, b.L, 25, **NATIVE),
        pta_out=lambda r: {"up": _col(r, "AROONU_"), "down": _col(r, "AROOND_")},
        vel_skip=25,
        notes={
            "talib": "velmoric fills bars 0..24 from growing windows; compared from bar 25.",
        },
    ),
    Case(
        "Parabolic SAR", "step 0.02, max 0.2", ("parabolic_sar",),
        aliases=("psar", "sar"),
        vel=lambda vm, b: lambda: vm.parabolic_sar(b.h, b.l, b.c, {"step": 0.02, "max": 0.2}),
        vel_out=lambda r: {"sar": _arr(r["psar_result"])},
        talib=lambda ta, b: lambda: ta.SAR(b.h, b.l, 0.02, 0.2),
        talib_out=_one("sar"),
        pta=lambda pt, b: lambda: pt.psar(b.H, b.L, b.C, 0.02, 0.02, 0.2, **NATIVE),
        pta_out=lambda r: {"sar": np.where(np.isnan(_col(r, "PSARl_")), _col(r, "PSARs_"), _col(r, "PSARl_"))},
        agree_only=frozenset({"talib", "pandas_ta"}),
        notes={
            "talib": "Different stop-and-reverse rules: velmoric starts short at bar 0, puts the stop of "
            "a bar that reaches it at the finished trend's extreme point and takes the side from "
            "the close against that stop; TA-Lib picks the first side from bar 1's directional "
            "movement and, on a bar that reaches the stop, always reverses, the new stop bounded "
            "by that bar's own high or low. The trails coincide except on such reversal bars and "
            "the bars after a reversal that velmoric does not take: the 'equal' column gives the "
            "share of equal stops.",
            "pandas_ta": _pta(
                "pandas-ta 0.4's psar follows a third variant of the reversal rules: it agrees with "
                "TA-Lib itself on only about two thirds of the bars.",
                "pandas-ta-classic's psar follows TA-Lib's rules.",
            ),
        },
    ),
    Case(
        "KAMA", "10, fast 2, slow 30", ("kama",),
        vel=lambda vm, b: lambda: vm.kama(b.c, {"period": 10, "fast": 2, "slow": 30}),
        vel_out=_one("kama"),
        talib=lambda ta, b: lambda: ta.KAMA(b.c, 10),
        talib_out=_one("kama"),
        pta=lambda pt, b: lambda: pt.kama(b.C, 10, 2, 30, **NATIVE),
        pta_out=_one("kama"),
        settle={"talib": 2000, "pandas_ta": 2000},
        notes={
            "talib": "Different seeds: velmoric starts at bar 10 from the mean of closes 1..10, TA-Lib "
            "from close 9 moved one adaptive step towards close 10. The adaptive average "
            "forgets its seed slowly (its slowest weight is (2/31)^2), so the difference fades "
            "over a few thousand bars.",
            "pandas_ta": _pta(
                "pandas-ta 0.4 seeds at bar 9 with the mean of closes 0..9 and steps on from bar "
                "10; the difference fades as for TA-Lib.",
                "pandas-ta-classic seeds as TA-Lib does.",
            ),
        },
    ),
    Case(
        "Linear regression", "period 14", ("linreg",),
        aliases=("linearreg",),
        vel=lambda vm, b: lambda: vm.linreg(b.c, {"period": 14}),
        vel_out=_one("linreg"),
        talib=lambda ta, b: lambda: ta.LINEARREG(b.c, 14),
        talib_out=_one("linreg"),
        pta=lambda pt, b: lambda: pt.linreg(b.C, 14, **NATIVE),
        pta_out=_one("linreg"),
    ),
    Case(
        "ROC", "period 10", ("price_rate_of_change",),
        aliases=("roc",),
        vel=lambda vm, b: lambda: vm.price_rate_of_change(b.c, {"period": 10}),
        vel_out=_one("roc"),
        talib=lambda ta, b: lambda: ta.ROC(b.c, 10),
        talib_out=_one("roc"),
        pta=lambda pt, b: lambda: pt.roc(b.C, 10, **NATIVE),
        pta_out=_one("roc"),
        vel_skip=10,
        notes={
            "talib": "velmoric writes 0.0 (not NaN) on bars 0..9; compared from bar 10. All three give "
            "percent.",
        },
    ),
]


def by_name(names: list[str] | None) -> list[Case]:
    """The cases whose names (case-insensitive, spaces, '%' and '/' ignored) are listed."""
    if not names:
        return list(CASES)
    wanted = {_key(n) for n in names}
    return [
        c for c in CASES
        if _key(c.name) in wanted or any(_key(r) in wanted for r in c.requires + c.aliases)
    ]


def _key(name: str) -> str:
    return "".join(ch for ch in name.lower() if ch.isalnum())
