"""Assertions shared by the test files."""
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
