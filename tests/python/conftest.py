import numpy as np
import pytest


@pytest.fixture
def ohlcv():
    """A small deterministic price series with a trend, a reversal and noise."""
    rng = np.random.default_rng(7)
    n = 300
    steps = rng.normal(0.0, 1.0, n) + np.where(np.arange(n) < 150, 0.3, -0.3)
    closes = 100.0 + np.cumsum(steps)
    opens = np.concatenate(([closes[0]], closes[:-1]))
    highs = np.maximum(opens, closes) + rng.uniform(0.1, 1.0, n)
    lows = np.minimum(opens, closes) - rng.uniform(0.1, 1.0, n)
    volumes = rng.uniform(1e3, 5e3, n)
    return {"opens": opens, "highs": highs, "lows": lows, "closes": closes, "volumes": volumes}
