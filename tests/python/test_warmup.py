import pytest

import velmoric as vm

MAX = 4294967295


@pytest.mark.parametrize("fn, args, expected", [
    ("calculate_rsi_warmup", (14,), 42),
    ("calculate_rsi_warmup", (1431655766,), MAX),  # saturates instead of wrapping
    ("calculate_ema_warmup", (2147483648,), MAX),
    ("calculate_williams_rwarmup", (2147483647,), MAX),
    ("calculate_williams_rwarmup", (0,), 1),
    ("calculate_atr_warmup", (14,), 35),
    ("calculate_atr_warmup", (3,), 8),
    ("calculate_atr_warmup", (1717986918,), MAX),
    ("calculate_atr_warmup", (MAX,), MAX),
    ("calculate_vwap_warmup", (1,), 2),
    ("calculate_vwap_warmup", (0,), 0),
    ("calculate_projection_oscillator_warmup", (14, 3), 26),
    ("calculate_projection_oscillator_warmup", (MAX, 2), MAX),
    ("calculate_macd_warmup", (12, 26, 9), 52),
    ("calculate_macd_warmup", (30, 10, 9), 48),
    ("calculate_chaikin_oscillator_warmup", (MAX, 1), MAX),
    ("calculate_kst_warmup", (10, 15, 20, 30, 10, 10, 10, 15, 9), 45),
    ("calculate_kst_warmup", (10, 15, 20, 30, 10, 10, 10, 15, 100), 100),
    ("calculate_stochastic_warmup", (14, 3), 31),
    ("calculate_ichimoku_warmup", (9, 26, 52), 104),
    ("calculate_break_of_structure_warmup", (2,), 9),
    ("calculate_power_of_three_warmup", (20, 5), 30),
    ("calculate_power_of_three_warmup", (MAX, MAX), MAX),
    ("calculate_accumulation_distribution_warmup", (), 15),
    ("calculate_parabolic_sar_warmup", (), 50),
    ("calculate_percent_rank_warmup", (MAX,), MAX),
])
def test_warmup_formulas(fn, args, expected):
    assert getattr(vm, fn)(*args) == expected


def test_only_the_first_bad_argument_is_reported():
    with pytest.raises(OverflowError) as info:
        vm.calculate_macd_warmup(12, -1, 9.5)
    assert info.value.__notes__ == ["while processing 'slow_period'"]


@pytest.mark.parametrize("name, params, expected", [
    ("RSI", None, 42),
    ("Rsi", {"period": 10}, 30),
    ("rsi", {"period": 10.0}, 42),
    ("rsi", {"period": -5}, 42),
    ("rsi", {"period": True}, 42),
    ("rsi", {"period": 4294967297}, MAX),  # saturated, never wrapped to 1
    ("williams_r", None, 28),
    ("williams-r", None, 29),
    (" rsi", None, 28),
    ("", None, 28),
    ("macd", {"fast_period": 30, "slow_period": 10}, 48),
    ("macd", [1, 2], 52),
    ("kst", {"roc1_period": 50}, 45),
    ("kst", {"roc1": 50}, 65),
    ("ad", {"period": 100}, 15),
    ("ichimoku", {"long": 60}, 120),
    ("kama", None, 15),
    ("psar", None, 50),
    ("po3", None, 30),
    ("bos", None, 9),
    ("projection", None, 26),
    ("chaikin", None, 25),
    ("stochastic", None, 31),
    ("bollinger", None, 21),
    ("supertrend", None, 35),
])
def test_indicator_warmup_by_name(name, params, expected):
    assert vm.calculate_indicator_warmup(name, params) == {"warmup_period": expected}


def test_indicator_warmup_params_errors_carry_the_note():
    with pytest.raises(ValueError) as info:
        vm.calculate_indicator_warmup("rsi", {1: 2})
    assert str(info.value) == "dict keys must be strings"
    assert info.value.__notes__ == ["while processing 'params'"]
