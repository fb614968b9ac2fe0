"""Tables as aligned text or Markdown, and a description of the machine."""

from __future__ import annotations

import os
import platform
from typing import Sequence


def render(headers: Sequence[str], rows: Sequence[Sequence[str]], markdown: bool, right: set[int] | None = None) -> str:
    """A table; ``right`` holds the indices of right-aligned columns."""
    right = right or set()
    cells = [list(map(str, headers))] + [[str(c) for c in row] for row in rows]
    if markdown:
        esc = [[c.replace("|", "\\|") for c in row] for row in cells]
        rule = ["---:" if i in right else "---" for i in range(len(headers))]
        lines = ["| " + " | ".join(esc[0]) + " |", "| " + " | ".join(rule) + " |"]
        lines += ["| " + " | ".join(row) + " |" for row in esc[1:]]
        return "\n".join(lines)
    widths = [max(len(row[i]) for row in cells) for i in range(len(headers))]

    def line(row: list[str]) -> str:
        parts = [c.rjust(w) if i in right else c.ljust(w) for i, (c, w) in enumerate(zip(row, widths))]
        return "  ".join(parts).rstrip()

    out = [line(cells[0]), "  ".join("-" * w for w in widths)]
    out += [line(row) for row in cells[1:]]
    return "\n".join(out)


def cpu_model() -> str:
    try:
        with open("/proc/cpuinfo", encoding="utf-8", errors="replace") as fh:
            for line in fh:
                key, _, value = line.partition(":")
                if key.strip() in ("model name", "Model", "Processor", "cpu model"):
                    return value.strip()
    except OSError:
        pass
    return platform.processor() or platform.machine() or "unknown"


def machine_lines(versions: dict[str, str]) -> list[str]:
    """One line per fact about where the benchmark ran."""
    try:
        usable = len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        usable = os.cpu_count() or 0
    lines = [
        f"CPU: {cpu_model()}",
        f"Cores: {os.cpu_count()} logical ({usable} usable by this process)",
        f"OS: {platform.system()} {platform.release()} ({platform.machine()})",
        f"Python: {platform.python_implementation()} {platform.python_version()}",
    ]
    try:
        load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
        lines.append(f"Load average at the start (1, 5, 15 min): {load}")
    except (AttributeError, OSError):
        pass
    lines += [f"{name}: {version}" for name, version in versions.items()]
    return lines
