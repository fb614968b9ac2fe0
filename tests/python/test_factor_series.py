"""The factor functions over a history: windows of reports, quarters, earnings
reports, on-chain series and prediction-market quotes, and their period
argument."""
import json
import math
import pathlib

import numpy as np
import pytest

import velmoric as vm
from helpers import expect_error

DAY = 86400000.0


def report(symbol="AAA", filing_date=0.0, date=None, period="Q1", **data):
    return {"symbol": symbol, "date": filing_date if date is None else date, "filing_date": filing_date,
            "period": period, "data": data}


def history(symbol, field, figures, start=0.0):
    """One report per figure, filed a day apart; None leaves the figure out."""
    return [report(symbol, start + i, **({} if v is None else {field: v})) for i, v in enumerate(figures)]


def chain(metric, *time_values):
    return [{"time": t, "metric": metric, "value": v} for t, v in time_values]


def quote(market, time, price):
    return {"time": time, "market_id": market, "price": price, "volume": 1.0}


def triples(result):
    return [(p["symbol"], p["date"], p["value"]) for p in result] if isinstance(result, list) else []


def assert_empty(result):
    assert isinstance(result, np.ndarray) and result.dtype == np.float64 and result.shape == (0,)


# ---- the period argument --------------------------------------------------------

INTEGER_PERIODS = [("eps_avg", "periods"), ("eps_positive_count", "periods"), ("eps_growth_cagr", "period"),
                   ("revenue_growth_cagr", "period"), ("analyst_rating_momentum", "period"),
                   ("odds_momentum", "period")]
NUMBER_PERIODS = [("active_address_growth", "period"), ("exchange_flow_momentum", "period")]

INTEGER_ERRORS = [
    (-1, OverflowError, None),
    (-2**70, OverflowError, None),
    (4294967296, OverflowError, "out of range integral type conversion attempted"),
    (2**70, OverflowError, "out of range integral type conversion attempted"),
    (2.5, TypeError, None),
    (4.0, TypeError, None),
    ("4", TypeError, None),
]
NUMBER_ERRORS = [
    ("30", TypeError, None),
    ([30], TypeError, None),
    (2**2000, OverflowError, None),
]


@pytest.mark.parametrize("name,param", INTEGER_PERIODS)
@pytest.mark.parametrize("value,exc,message", INTEGER_ERRORS)
def test_an_integer_period_is_checked_before_the_records(name, param, value, exc, message):
    # before the emptiness check and before a reader error alike
    for records in ([], [{}]):
        expect_error(lambda: getattr(vm, name)(records, value), exc, message, param)
        expect_error(lambda: getattr(vm, name)(records, **{param: value}), exc, message, param)


@pytest.mark.parametrize("name,param", NUMBER_PERIODS)
@pytest.mark.parametrize("value,exc,message", NUMBER_ERRORS)
def test_a_number_period_is_checked_before_the_records(name, param, value, exc, message):
    for records in ([], [{}]):
        expect_error(lambda: getattr(vm, name)(records, value), exc, message, param)


def test_a_list_conversion_failure_comes_before_the_period():
    expect_error(lambda: vm.eps_avg([report(x=object())], -1), ValueError,
                 "unsupported Python object; expected a JSON-compatible value", "fundamentals")
    expect_error(lambda: vm.odds_momentum("text", 2.5), TypeError, None, "prediction_data")


def test_period_accepts_what_converts_and_none_means_the_default():
    eps = history("A", "eps", [1.0, 2.0, 3.0, 4.0, 5.0])
    default = vm.eps_avg(eps)
    assert len(default) == 2
    for same in (None, 4, np.int64(4), np.uint32(4)):
        assert vm.eps_avg(eps, same) == default == vm.eps_avg(fundamentals=eps, periods=same)
    assert vm.eps_avg(eps, True) == vm.eps_avg(eps, 1)
    flows = chain("exchangeNetflow", (0.0, 10.0), (DAY, 20.0))
    for same in (None, 30, 30.0, np.float64(1.0), True):
        assert vm.exchange_flow_momentum(flows, same) == [{"date": DAY, "symbol": "", "value": 1.0}]
    assert_empty(vm.eps_avg(eps, 4294967295))
    assert_empty(vm.eps_positive_count(eps, 4294967295))


def test_the_argument_names_of_the_period_shapes():
    expect_error(lambda: vm.eps_avg([report(eps=1.0)], period=4), TypeError,
                 "eps_avg() got an unexpected keyword argument 'period'")
    expect_error(lambda: vm.odds_momentum([], 1, 2), TypeError,
                 "odds_momentum() takes from 1 to 2 positional arguments but 3 were given")
    expect_error(lambda: vm.nvt_ratio(chain("marketCap", (1, 1)), 3), TypeError,
                 "nvt_ratio() takes 1 positional arguments but 2 were given")


# ---- the point records -------------------------------------------------------------

POINT_ERRORS = [
    ("nvt_ratio", [], "on_chain_data must not be empty"),
    ("active_address_growth", [{"time": 1, "value": 2}], "invalid on_chain_data: missing field `metric`"),
    ("exchange_flow_momentum", [[1, "exchangeNetflow"]],
     "invalid on_chain_data: invalid length 2, expected struct OnChainDataPoint with 3 elements"),
    ("staking_ratio", [{"time": None, "metric": "x", "value": 1}],
     "invalid on_chain_data: invalid type: null, expected f64"),
    ("prediction_market_odds", [], "prediction_data must not be empty"),
    ("odds_momentum", [{"time": 1, "market_id": 5, "price": 0.5, "volume": 1}],
     "invalid prediction_data: invalid type: integer `5`, expected a string"),
    ("prediction_market_odds", [{"time": 1, "market_id": "m", "price": 0.5}],
     "invalid prediction_data: missing field `volume`"),
    ("earnings_surprise", [], "reports must not be empty"),
    ("earnings_surprise", [{"date": 1, "symbol": "A", "eps_actual": 1}],
     "invalid reports: missing field `eps_estimated`"),
    ("earnings_surprise", [7], "invalid reports: invalid type: integer `7`, expected struct EarningsReportPoint"),
    ("revenue_seasonality", [], "fundamentals must not be empty"),
    ("analyst_rating_momentum", [{}], "invalid fundamentals: missing field `symbol`"),
]


@pytest.mark.parametrize("name,records,message", POINT_ERRORS)
def test_point_list_errors(name, records, message):
    expect_error(lambda: getattr(vm, name)(records), ValueError, message)


def test_point_records_in_array_form_and_with_extra_keys():
    points = [[0.0, "activeAddresses", 100.0], {"time": DAY, "metric": "activeAddresses", "value": 150, "unit": "n"}]
    assert vm.active_address_growth(points) == [{"date": DAY, "symbol": "", "value": 0.5}]
    assert triples(vm.prediction_market_odds([[1, "m", 0.3, 9]])) == [("m", 1.0, 0.3)]
    assert triples(vm.earnings_surprise(([5, "E", 1.5, 1.0],))) == [("E", 5.0, 0.5)]


# ---- rolling eps windows ---------------------------------------------------------------


def test_eps_avg_averages_the_figures_present_in_each_full_window():
    out = vm.eps_avg(history("A", "eps", [1.0, 2.0, None, 4.0, 5.0]))
    assert triples(out) == [("A", 3.0, 7 / 3), ("A", 4.0, 11 / 3)]
    assert out[0]["value"] == (1.0 + 2.0 + 4.0) / 3


@pytest.mark.parametrize("name,periods,figures,want", [
    ("eps_avg", 2, [1.0, None, None, 3.0], [(1.0, 1.0), (3.0, 3.0)]),  # an empty window yields nothing
    ("eps_positive_count", 2, [1.0, None, None, 3.0], [(1.0, 1.0), (2.0, 0.0), (3.0, 1.0)]),
    ("eps_positive_count", 1, [2.0, 0.0, -1.0, None], [(0.0, 1.0), (1.0, 0.0), (2.0, 0.0), (3.0, 0.0)]),
    ("eps_positive_count", None, [1.0] * 11, [(9.0, 10.0), (10.0, 10.0)]),
    ("eps_positive_count", 3, [1.0, 2.0, -3.0, 4.0, 5.0, 6.0], [(2.0, 2.0), (3.0, 2.0), (4.0, 2.0), (5.0, 3.0)]),
    ("eps_avg", 3, [1.0, 2.0, 3.0], [(2.0, 2.0)]),  # exactly one window
    ("eps_avg", 4, [1.0, 2.0, 3.0], []),
    ("eps_positive_count", 4, [1.0, 2.0, 3.0], []),
    ("eps_avg", 0, [1.0, 2.0], []),
    ("eps_positive_count", 0, [1.0, 2.0], []),
])
def test_rolling_window_bounds(name, periods, figures, want):
    out = getattr(vm, name)(history("A", "eps", figures), periods)
    assert [(d, v) for _, d, v in triples(out)] == want
    if not want:
        assert_empty(out)


def test_a_window_is_summed_afresh():
    # a large figure that has left the window must not swallow the small ones
    out = vm.eps_avg(history("A", "eps", [1e17, 1.0, 1.0]), 2)
    assert [p["value"] for p in out] == [(1e17 + 1.0) / 2, 1.0]


# ---- compound growth ------------------------------------------------------------------


@pytest.mark.parametrize("name,field", [("eps_growth_cagr", "eps"), ("revenue_growth_cagr", "revenue")])
@pytest.mark.parametrize("period,figures,want", [
    (2, [1.0, 2.0, 4.0], [(2.0, 1.0)]),
    (3, [1.0, 2.0, 4.0], []),
    (1, [2.0, -2.0, 0.0], [(1.0, -2.0)]),  # the current figure may have any sign; a base of 0 or less is skipped
    (1, [-4.0, 2.0, None, 3.0], []),
    (2, [4.0, 1.0, 0.0, 5.0], [(2.0, -1.0), (3.0, 5**0.5 - 1)]),
    (None, [1.0, 1.0, 1.0, 1.0, 1.0, 32.0], [(5.0, 1.0)]),
    (0, [1.0, 2.0, -1.0], []),
])
def test_compound_growth(name, field, period, figures, want):
    out = getattr(vm, name)(history("A", field, figures), period)
    assert [(d, pytest.approx(v, rel=1e-15)) for _, d, v in triples(out)] == want


def test_compound_growth_reads_its_own_figure_and_a_negative_root_is_none():
    rows = [report("A", 0, eps=1.0, revenue=100.0), report("A", 1, eps=-1.0, revenue=121.0),
            report("A", 2, eps=1.0, revenue=144.0)]
    assert [p["value"] for p in vm.revenue_growth_cagr(rows, 2)] == [pytest.approx(0.2)]
    assert vm.eps_growth_cagr(rows, 2) == [{"date": 2.0, "symbol": "A", "value": 0.0}]
    negative = [report("A", 0, eps=1.0), report("A", 1, eps=1.0), report("A", 2, eps=-8.0)]
    assert vm.eps_growth_cagr(negative, 2) == [{"date": 2.0, "symbol": "A", "value": None}]


# ---- revenue seasonality --------------------------------------------------------------


def quarters(symbol, revenues, start=0.0):
    """Reports cycling Q1..Q4, dated a day apart and filed much later."""
    return [report(symbol, filing_date=1000 - i, date=start + i, period=f"Q{i % 4 + 1}", revenue=r)
            for i, r in enumerate(revenues)]


@pytest.mark.parametrize("rows,want", [
    (quarters("A", [100, 200, 300, 400] * 2), (7.0, 1.2)),
    (quarters("A", [100, 200, 300, 400, 300, 200, 300]), None),
    (quarters("A", [50, 200, 300, 400, 150, 200, 300, 400]), (7.0, 1.2)),  # a quarter with 50 and 150 has mean 100
    (quarters("A", [7] * 8), (7.0, 0.0)),
    ([{**r, "period": "FY" if r["period"] == "Q4" else r["period"]} for r in quarters("A", [1, 2, 3, 4] * 2)], None),
    ([{**r, "period": "q4"} if r["period"] == "Q4" else r for r in quarters("A", [1, 2, 3, 4] * 2)], None),
    # two annual reports count toward the eight but toward no quarter
    (quarters("A", [100, 200, 300, 400] * 2)[:6] + [report("A", 0, date=20, period="FY", revenue=1e9)] * 2,
     (20.0, 1.2)),
    # a report without revenue counts toward the eight too
    (quarters("A", [100, 200, 300, 400, 100, 200, 300]) + [report("A", 0, date=9, period="Q4")], (9.0, 1.2)),
    (quarters("A", [100, -100, 100, -100] * 2), (7.0, math.inf)),
])
def test_revenue_seasonality(rows, want):
    out = vm.revenue_seasonality(rows)
    if want is None:
        assert_empty(out)
    else:
        assert out[0]["symbol"] == "A" and len(out) == 1
        value = None if math.isinf(want[1]) else pytest.approx(want[1], rel=1e-15)
        assert (out[0]["date"], out[0]["value"]) == (want[0], value)


def test_revenue_seasonality_is_stamped_with_the_latest_report_date():
    rows = quarters("A", [100, 200, 300, 400] * 2)
    assert vm.revenue_seasonality(rows[::-1]) == vm.revenue_seasonality(rows)
    assert vm.revenue_seasonality(rows)[0]["date"] == 7.0  # not the latest filing date, 1000


# ---- earnings surprise and rating momentum --------------------------------------------


def test_earnings_surprise_keeps_input_order_and_skips_a_zero_estimate():
    reports = [{"date": 3, "symbol": "B", "eps_actual": 1.10, "eps_estimated": 1.00},
               {"date": 1, "symbol": "A", "eps_actual": 5.0, "eps_estimated": 0.0},
               {"date": 2, "symbol": "A", "eps_actual": -0.25, "eps_estimated": -0.50},
               {"date": 0, "symbol": "C", "eps_actual": -1.0, "eps_estimated": 2.0}]
    assert triples(vm.earnings_surprise(reports)) == [("B", 3.0, pytest.approx(0.1)), ("A", 2.0, 0.5),
                                                        ("C", 0.0, -1.5)]
    assert_empty(vm.earnings_surprise(reports[1:2]))


@pytest.mark.parametrize("period,ratings,want", [
    (2, [3, 4, 5], [(2.0, 1.5)]),
    (2, [3, None, 5], [(2.0, 2.0)]),
    (2, [None, None, 5], []),
    (2, [3, 4, None, 5], [(3.0, 1.0)]),  # a report without a rating yields nothing but spans the window
    (1, [1, 2, 4], [(1.0, 1.0), (2.0, 2.0)]),
    (0, [1, 2, 4], []),
    (None, [1.0] * 90, []),
    (None, [1.0] * 90 + [4.0], [(90.0, 3.0)]),
])
def test_analyst_rating_momentum_windows(period, ratings, want):
    out = vm.analyst_rating_momentum(history("A", "rating", ratings), period)
    assert [(d, v) for _, d, v in triples(out)] == want


def test_analyst_rating_momentum_orders_by_filing_date_stably():
    rows = history("A", "rating", [3, 4, 5, 9])
    assert vm.analyst_rating_momentum(rows[::-1], 2) == vm.analyst_rating_momentum(rows, 2)
    # equal filing dates keep their input order inside the window
    tied = [report("A", 0, rating=1), report("A", 1, rating=2), report("A", 1, rating=6), report("A", 2, rating=4)]
    assert triples(vm.analyst_rating_momentum(tied, 2)) == [("A", 1.0, 6 - 1.5), ("A", 2.0, 4 - 4.0)]


# ---- on-chain factors -------------------------------------------------------------------

RATIO_CASES = [
    # times truncate toward zero to whole keys
    (chain("marketCap", (7.0, 100.0)) + chain("transactionVolume", (7.9, 50.0)), [(7.0, 2.0)]),
    (chain("marketCap", (-7.9, 100.0)) + chain("transactionVolume", (-7.0, 50.0)), [(-7.0, 2.0)]),
    # a later point of the same key replaces the earlier one
    (chain("marketCap", (3.2, 100.0), (3.7, 300.0)) + chain("transactionVolume", (3.0, 100.0)), [(3.0, 3.0)]),
    # keys in ascending order; a volume of 0 or below, or a lone metric, yields nothing
    (chain("transactionVolume", (9, 4.0), (1, 2.0), (5, 0.0), (6, -1.0))
     + chain("marketCap", (6, 1.0), (5, 1.0), (9, 8.0), (1, 4.0), (2, 1.0)), [(1.0, 2.0), (9.0, 2.0)]),
    (chain("marketCap", (1, 1.0)) + chain("TransactionVolume", (1, 1.0)) + chain("marketcap", (2, 1.0)), []),
    # times beyond the 64-bit range saturate
    (chain("marketCap", (1e19, 6.0), (-1e300, 1.0)) + chain("transactionVolume", (2e19, 3.0), (-1e19, 4.0)),
     [(-2.0**63, 0.25), (2.0**63, 2.0)]),
]


@pytest.mark.parametrize("points,want", RATIO_CASES)
def test_nvt_ratio(points, want):
    out = vm.nvt_ratio(points)
    assert [(d, v) for s, d, v in triples(out)] == want and all(s == "" for s, _, _ in triples(out))
    renamed = {"marketCap": "stakedSupply", "transactionVolume": "totalSupply"}
    staked = [{**p, "metric": renamed.get(p["metric"], "x")} for p in points]
    assert triples(vm.staking_ratio(staked)) == triples(out)
    assert_empty(vm.staking_ratio(points))


@pytest.mark.parametrize("name,metric,period,series,want", [
    ("active_address_growth", "activeAddresses", None, [(0, 100.0), (1, 150.0), (40, 300.0)], [(1, 0.5)]),
    ("active_address_growth", "activeAddresses", None, [(0, 0.0), (1, 5.0), (2, -5.0), (3, 5.0)], [(2, -2.0)]),
    ("active_address_growth", "activeAddresses", 39.0, [(0, 100.0), (1, 150.0), (40, 300.0)], [(1, 0.5), (40, 1.0)]),
    ("exchange_flow_momentum", "exchangeNetflow", None, [(0, -100.0), (1, -50.0), (2, 0.0), (3, 10.0)],
     [(1, 0.5), (2, 1.0)]),
    ("exchange_flow_momentum", "exchangeNetflow", 30, [(0, 100.0), (31, 50.0), (32, 25.0)], [(32, -0.5)]),
    ("exchange_flow_momentum", "exchangeNetflow", 0, [(0, 100.0), (0, 50.0), (1, 25.0)], [(0, -0.5)]),
    ("exchange_flow_momentum", "exchangeNetflow", -1.0, [(0, 100.0), (0, 50.0)], []),
    ("exchange_flow_momentum", "exchangeNetflow", math.nan, [(0, 100.0), (0, 50.0)], []),
    ("exchange_flow_momentum", "exchangeNetflow", math.inf, [(0, 100.0), (1e9, 50.0)], [(1e9, -0.5)]),
    ("active_address_growth", "activeAddresses", None, [(0, 100.0)], []),
])
def test_growth_against_the_previous_point(name, metric, period, series, want):
    points = chain(metric, *[(t * DAY, v) for t, v in series]) + chain("other", (0.5 * DAY, 1.0))
    out = getattr(vm, name)(points, period)
    assert triples(out) == [("", t * DAY, v) for t, v in want]


def test_growth_sorts_by_time_and_keeps_fractional_times():
    points = chain("activeAddresses", (2.5, 300.0), (0.25, 100.0), (1.75, 150.0))
    assert triples(vm.active_address_growth(points)) == [("", 1.75, 0.5), ("", 2.5, 1.0)]
    # equal times keep their input order
    tied = chain("exchangeNetflow", (1.0, 10.0), (1.0, 20.0), (0.0, 5.0))
    assert triples(vm.exchange_flow_momentum(tied)) == [("", 1.0, 1.0), ("", 1.0, 1.0)]


# ---- prediction markets -------------------------------------------------------------------


@pytest.mark.parametrize("period,prices,want", [
    (None, [0.5, 0.6], [(1, pytest.approx(0.2))]),
    (2, [0.5, 0.6, 0.4], [(2, pytest.approx(-0.2))]),
    (0, [0.5, 0.0, 0.25], [(0, 0.0), (2, 0.0)]),
    (1, [0.0, 0.5, -0.5, 0.5], [(2, -2.0), (3, -2.0)]),
    (3, [0.5, 0.6, 0.4], []),
    (4294967295, [0.5, 0.6], []),
])
def test_odds_momentum(period, prices, want):
    out = vm.odds_momentum([quote("m", float(t), p) for t, p in enumerate(prices)], period)
    assert triples(out) == [("m", float(t), v) for t, v in want]


def test_markets_come_in_first_appearance_order_with_their_id():
    quotes = [quote("y", 3, 0.4), quote("x", 5, 0.2), quote("y", 1, 0.5), quote("x", 2, 0.1), quote("y", 3, 0.8),
              quote("z", 0, 0.9)]
    assert triples(vm.prediction_market_odds(quotes)) == [
        ("y", 1.0, 0.5), ("y", 3.0, 0.4), ("y", 3.0, 0.8), ("x", 2.0, 0.1), ("x", 5.0, 0.2), ("z", 0.0, 0.9)]
    assert triples(vm.odds_momentum(quotes)) == [
        ("y", 3.0, pytest.approx(-0.2)), ("y", 3.0, 1.0), ("x", 5.0, 1.0)]


# ---- groups in first-appearance order ----------------------------------------------------

GROUPING = [
    ("eps_avg", 1, "eps"), ("eps_positive_count", 1, "eps"), ("eps_growth_cagr", 1, "eps"),
    ("revenue_growth_cagr", 1, "revenue"), ("analyst_rating_momentum", 1, "rating"),
]


@pytest.mark.parametrize("name,period,field", GROUPING)
def test_symbols_come_in_first_appearance_order(name, period, field):
    rows = []
    for i in range(3):
        for symbol in ("M", "B", "Z"):
            rows.append(report(symbol, filing_date=10.0 - i, **{field: 1.0 + i}))
    out = triples(getattr(vm, name)(rows, period))
    symbols = [s for s, _, _ in out]
    assert symbols == sorted(symbols, key="MBZ".index) and set(symbols) == {"M", "B", "Z"}
    dates = [d for s, d, _ in out if s == "M"]
    assert dates == sorted(dates)
    assert getattr(vm, name)(rows, period) == getattr(vm, name)(rows, period)


def test_seasonality_symbols_come_in_first_appearance_order():
    rows = [r for pair in zip(quarters("S", [1, 2, 3, 4] * 2), quarters("A", [4, 4, 4, 4] * 2)) for r in pair]
    assert triples(vm.revenue_seasonality(rows)) == [("S", 7.0, 1.2), ("A", 7.0, 0.0)]


# ---- the factor functions and the factor registry -----------------------------------------

TABLE = json.loads((pathlib.Path(__file__).with_name("function_table.json")).read_text())
REGISTRY = vm.get_factor_registry()["factors"]
FACTOR_ROWS = [(name, params) for name, params in TABLE if name in REGISTRY]
LIST_OF_CATEGORY = {"onchain": "on_chain_data", "prediction": "prediction_data", "event": "reports"}
PERIOD_PARAMETER = {"eps_avg": "periods", "eps_positive_count": "periods", "eps_growth_cagr": "period",
                    "revenue_growth_cagr": "period", "analyst_rating_momentum": "period",
                    "active_address_growth": "period", "exchange_flow_momentum": "period", "odds_momentum": "period"}


def test_the_factor_rows_are_the_registry_ids_and_export_in_table_order():
    names = [name for name, _ in FACTOR_ROWS]
    assert sorted(names) == sorted(REGISTRY) and len(names) == 72
    start = [name for name, _ in TABLE].index(names[0])
    assert [name for name, _ in TABLE[start:start + 72]] == names
    exported = [name for name in vm.__all__ if name in REGISTRY]
    assert exported == names


@pytest.mark.parametrize("name,params", [(name, params) for name, params in FACTOR_ROWS if name in vm.__all__])
def test_a_factor_function_matches_its_registry_record(name, params):
    record = REGISTRY[name]
    lists = [LIST_OF_CATEGORY.get(record["category"], "fundamentals")] + ["prices"] * record["needs_prices"]
    want = lists + ([PERIOD_PARAMETER[name]] if name in PERIOD_PARAMETER else [])
    assert [p.split("=")[0] for p in params.split(", ")] == want and record["id"] == name
    fn = getattr(vm, name)
    assert fn.__text_signature__ == f"({params})"
    # the body reads the lists the signature names
    expect_error(lambda: fn(*[[]] * len(lists)), ValueError, f"{lists[0]} must not be empty")
