"""Assertions shared by the test files."""
import os
import subprocess
import sys
import textwrap

import pytest


def expect_error(fn, exc, message=None, note=None):
    """The exception, its message when given, and the argument note (or none)."""
    with pytest.raises(exc) as info:
        fn()
    if message is not None:
        assert str(info.value) == message
    assert getattr(info.value, "__notes__", None) == ([f"while processing '{note}'"] if note else None)
    return info.value


class Mutator:
    """Changes the dict being converted while it is read: an internal fault."""

    def __init__(self, target):
        self.target = target

    def __index__(self):
        self.target["zzz"] = 1
        return 1


class Replacer:
    """A figure whose conversion replaces the given entries of its record with
    new objects (the dict keeps its size), freeing the ones already read. It
    reads as 1."""

    def __init__(self, record, *keys):
        self.record, self.keys = record, keys

    def __index__(self):
        for key in self.keys:
            old = self.record[key]
            self.record[key] = "".join(["T"] * 30) if isinstance(old, str) else old + 100.0
        return 1


def run_isolated(code, *args):
    """Runs `code` in a fresh interpreter (which can import these helpers), so
    that a crash fails the test instead of ending the run; returns what it
    printed."""
    path = [os.path.dirname(os.path.abspath(__file__))] + [p for p in [os.environ.get("PYTHONPATH")] if p]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path))
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code), *args], capture_output=True, text=True,
                          timeout=120, env=env)
    assert done.returncode == 0, done.stderr
    return done.stdout
