"""Indicators computed in threads at once give what the same calls give one
after another (long series, which are computed without the interpreter lock),
and their errors still reach the calling thread."""

import subprocess
import sys
import textwrap
import threading

import numpy as np
import pytest

import velmoric as vm

N = 60_000  # long enough for the interpreter lock to be set aside


def series(seed):
    rng = np.random.default_rng(seed)
    c = 100.0 + np.cumsum(rng.normal(0.0, 1.0, N))
    h = c + rng.uniform(0.1, 1.0, N)
    l = c - rng.uniform(0.1, 1.0, N)
    v = rng.uniform(1e3, 5e3, N)
    return h, l, c, v


# Bodies writing into one array, into a record's arrays made mid-computation,
# and returning a computed series.
CALLS = {
    "sma": lambda h, l, c, v: vm.sma(c, 20),
    "wma": lambda h, l, c, v: vm.wma(c, 20),
    "linreg": lambda h, l, c, v: vm.linreg(c, {"period": 14, "offset": 2}),
    "kama": lambda h, l, c, v: vm.kama(c),
    "macd": lambda h, l, c, v: vm.macd(c),
    "bb": lambda h, l, c, v: vm.bb(c),
    "adx": lambda h, l, c, v: vm.adx(h, l, c),
    "parabolic_sar": lambda h, l, c, v: vm.parabolic_sar(h, l, c),
    "stochastic_oscillator": lambda h, l, c, v: vm.stochastic_oscillator(h, l, c),
    "mfi": lambda h, l, c, v: vm.mfi(h, l, c, v),
    "rma": lambda h, l, c, v: vm.rma(c, 14),
}


def same(a, b):
    if isinstance(a, dict):
        assert list(a) == list(b)
        for key in a:
            assert np.array_equal(a[key], b[key], equal_nan=True), key
    else:
        assert np.array_equal(a, b, equal_nan=True)


def run_in_threads(jobs):
    """Runs every job in its own thread, all started together; returns their
    results or exceptions in order."""
    out = [None] * len(jobs)
    start = threading.Barrier(len(jobs))

    def work(k):
        start.wait()
        try:
            out[k] = jobs[k]()
        except Exception as exc:  # noqa: BLE001 - handed back to the test
            out[k] = exc

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return out


@pytest.mark.parametrize("name", list(CALLS))
def test_threads_give_the_sequential_results(name):
    inputs = [series(seed) for seed in range(4)]
    call = CALLS[name]
    want = [call(*x) for x in inputs]
    jobs = [lambda x=x: [call(*x) for _ in range(3)] for x in inputs]
    for got, expected in zip(run_in_threads(jobs), want):
        assert not isinstance(got, Exception), got
        for result in got:
            same(result, expected)


def test_errors_reach_their_own_threads():
    h, l, c, v = series(9)
    bad = c.copy()
    bad[N // 2] = np.nan
    jobs = [
        lambda: vm.linreg(bad),
        lambda: vm.bb(c, {"period": 20}),
        lambda: vm.kama(bad),
        lambda: vm.bb(bad),
    ]
    got = run_in_threads(jobs)
    text = "Input contains a non-finite value (NaN or Infinity)"
    assert isinstance(got[0], ValueError) and str(got[0]) == text
    same(got[1], vm.bb(c, {"period": 20}))
    assert isinstance(got[2], ValueError) and str(got[2]) == text
    assert isinstance(got[3], ValueError) and str(got[3]) == text


# A daemon thread still inside a call when the interpreter ends: within a
# long computation that gave up the lock, or within Python code the call runs
# (a record figure converting itself). The interpreter ends such threads as it
# takes the lock back; the process must still end as it would without them.
DAEMON_WORK = {
    "computing without the lock": """
        import numpy as np
        c = np.abs(100 + np.cumsum(np.random.default_rng(0).normal(0, 1, 5_000_000))) + 5
        def work():
            while True:
                vm.kama(c)
    """,
    "running Python code": """
        class Slow:
            def __float__(self):
                time.sleep(0.005)
                return 1.0
        r = {"symbol": "S", "date": 1.0, "filing_date": 2.0, "period": "Q1",
             "data": {"market_cap": Slow(), "shareholders_equity": Slow()}}
        def work():
            while True:
                vm.price_to_book([r] * 200)
    """,
}


# Exit functions registered before the import run after the module's own,
# while the daemon threads can still take the lock and finish their calls.
EARLIER_EXIT_FUNCTION = """
    import atexit
    def earlier_exit_function():
        end = time.monotonic() + 0.3
        while time.monotonic() < end:
            sum(range(1000))
            time.sleep(0.001)
    atexit.register(earlier_exit_function)
"""


@pytest.mark.parametrize("earlier_exit", [False, True], ids=["alone", "after an earlier exit function"])
@pytest.mark.parametrize("work", list(DAEMON_WORK))
def test_interpreter_exit_with_a_daemon_thread_inside_a_call(work, earlier_exit):
    script = textwrap.dedent(DAEMON_WORK[work]) + textwrap.dedent("""
        class SlowTeardown:
            def __del__(self):
                time.sleep(0.5)
        keep = SlowTeardown()
        for _ in range(2):
            threading.Thread(target=work, daemon=True).start()
        time.sleep(0.2)
    """)
    script = "import threading, time\nimport velmoric as vm\n" + script
    if earlier_exit:
        script = "import time\n" + textwrap.dedent(EARLIER_EXIT_FUNCTION) + script
    runs = [subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            for _ in range(8)]
    for run in runs:
        out, err = run.communicate(timeout=120)
        assert (run.returncode, err) == (0, b"")
