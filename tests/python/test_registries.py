import pytest

import velmoric as vm


def test_strategy_registry_describes_registered_strategies():
    reg = vm.get_strategy_registry()
    assert list(reg) == ["strategies"]
    ids = list(reg["strategies"])
    assert ids == sorted(ids) and "buy_and_hold" in ids
    item = vm.get_strategy_by_id("buy_and_hold")
    assert list(item) == ["category", "default_timeframes", "description", "id", "name"]
    assert item["default_timeframes"] == ["1d", "1w", "1M"]
    assert vm.get_strategy_by_id("Buy_And_Hold") is None
    assert "special" in vm.get_all_categories()
    assert [s["id"] for s in vm.get_strategies_by_category("special")] == ["buy_and_hold"]
    assert len(vm.get_strategies_by_category("nope")) == 0  # an empty answer is an empty float64 array


def test_strategy_registry_holds_every_family():
    ids = list(vm.get_strategy_registry()["strategies"])
    assert len(ids) == 112
    counts = {cat: len(vm.get_strategies_by_category(cat)) for cat in vm.get_all_categories()}
    assert counts == {"composite": 17, "momentum": 11, "patterns": 18, "special": 1, "statistics": 4,
                      "trend": 29, "volatility": 20, "volume": 12}
    for strategy_id in ids:
        assert vm.get_strategy_by_id(strategy_id)["id"] == strategy_id


def test_strategy_defaults_are_keyed_by_id():
    defaults = vm.get_strategy_defaults()
    assert set(defaults) == set(vm.get_strategy_registry()["strategies"])
    bh = defaults["buy_and_hold"]
    assert list(bh) == ["optimization_bounds", "params"]
    assert bh["params"] == {} and len(bh["optimization_bounds"]) == 0
    for entry in defaults.values():
        for bound in entry["optimization_bounds"]:
            assert list(bound) == ["max", "min", "param_name", "step"]


@pytest.mark.parametrize("registry, key, count", [
    (vm.get_factor_registry, "factors", 72),
    (vm.get_indicator_registry, "indicators", 177),
])
def test_factor_and_indicator_registries_are_complete(registry, key, count):
    reg = registry()
    assert list(reg) == [key] and len(reg[key]) == count


@pytest.mark.parametrize("by_id, by_category, categories", [
    (vm.get_factor_by_id, vm.get_factors_by_category, vm.get_all_factor_categories),
    (vm.get_indicator_by_id, vm.get_indicators_by_category, vm.get_all_indicator_categories),
])
def test_lookups_agree_with_the_registry(by_id, by_category, categories):
    cats = categories()
    assert cats == sorted(set(cats))
    total = 0
    for cat in cats:
        items = by_category(cat)
        total += len(items)
        for item in items:
            assert item["category"] == cat
            assert by_id(item["id"]) == item
    assert by_id("no such id") is None
    assert len(by_category("no such category")) == 0
    assert total >= 72


def test_registry_text_arguments_are_checked():
    with pytest.raises(TypeError) as info:
        vm.get_factor_by_id(1)
    assert info.value.__notes__ == ["while processing 'id'"]
