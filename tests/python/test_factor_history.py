"""Factors that match reports with prices or compare a company's reports with
each other: price-matched ratios, composite scores and growth."""
import numpy as np
import pytest

import velmoric as vm
from helpers import expect_error

NAN = float("nan")
YEAR = 31_557_600_000.0  # ms


def rep(symbol="A", filed=100.0, date=None, period="Q1", **data):
    return {"symbol": symbol, "date": filed if date is None else date, "filing_date": filed, "period": period,
            "data": data}


def bar(time, close):
    return {"time": time, "open": 1.0, "high": 1.0, "low": 1.0, "close": close, "volume": 1.0}


def points(result):
    """(symbol, date, value) per point; an empty result must be the empty float array."""
    if isinstance(result, np.ndarray):
        assert result.dtype == np.float64 and result.shape == (0,)
        return []
    return [(p["symbol"], p["date"], p["value"]) for p in result]


NEW_FACTORS = [
    "dividend_yield", "margin_of_safety", "price_to_affo", "analyst_target_upside", "price_to_earnings",
    "altman_z_score", "magic_formula", "piotroski_f_score", "cost_growth_yo_y", "epsgrowth", "eps_growth_qo_q",
    "revenue_growth_yo_y", "dividend_positive_10_years", "eps_growth_10_year", "five_y_revenue_growth_per_share",
    "free_cash_flow_growth", "growth_eps", "share_count_growth",
]
PRICED = NEW_FACTORS[:5]


@pytest.mark.parametrize("name", NEW_FACTORS)
def test_every_factor_refuses_empty_reports(name):
    args = ([], [bar(1, 1)]) if name in PRICED else ([],)
    expect_error(lambda: getattr(vm, name)(*args), ValueError, "fundamentals must not be empty")


# ---- price-matched factors ------------------------------------------------------

# (factor, report figures, filing date, bars as (time, close), value); value
# "none" means no point.
MATCHES = [
    # an equal time matches
    ("dividend_yield", dict(dividends_per_share=2), 100, [(90, 40), (100, 50)], 0.04),
    # bars out of order: the earliest at or after the filing, not the first given
    ("dividend_yield", dict(dividends_per_share=1), 5, [(10, 20), (6, 10)], 0.1),
    # of bars with equal times the first given
    ("dividend_yield", dict(dividends_per_share=1), 5, [(6, 10), (6, 12)], 0.1),
    ("dividend_yield", dict(dividends_per_share=1), 5, [(6, 12), (6, 10)], 1 / 12),
    ("dividend_yield", dict(dividends_per_share=1), 11, [(10, 20), (6, 10)], "none"),  # filed after every bar
    ("dividend_yield", dict(dividends_per_share=1), -50, [(10, 20), (6, 10)], 0.1),  # before the first bar
    ("dividend_yield", dict(dividends_per_share=-1), 5, [(6, 10)], -0.1),
    ("dividend_yield", dict(eps=1), 5, [(6, 10)], "none"),
    ("margin_of_safety", dict(dcf=150), 5, [(5, 100)], 0.5),
    # a zero close is not passed over for a later positive one
    ("margin_of_safety", dict(dcf=150), 5, [(9, 100), (5, 0)], "none"),
    ("margin_of_safety", dict(dcf=150), 5, [(5, -3)], "none"),
    ("price_to_affo", dict(affo_per_share=1.5), 5, [(7, 30)], 20.0),
    # a report without a positive AFFO has no multiple, as the other factors skip their divisors
    ("price_to_affo", dict(affo_per_share=0), 5, [(7, 30)], "none"),
    ("price_to_affo", dict(affo_per_share=-1.5), 5, [(7, 30)], "none"),
    ("price_to_affo", dict(affo_per_share=1.5), 5, [(7, 0)], "none"),
    ("analyst_target_upside", dict(analyst_target_price=120), 5, [(7, 100)], 0.2),
    ("analyst_target_upside", dict(analyst_target_price=80), 5, [(7, 100)], -0.2),
    ("analyst_target_upside", dict(analyst_target_price=80), 5, [(7, 0)], "none"),
    ("price_to_earnings", dict(eps=2.5), 5, [(7, 50)], 20.0),
    ("price_to_earnings", dict(eps=0), 5, [(7, 50)], "none"),
    ("price_to_earnings", dict(eps=-1), 5, [(7, 50)], "none"),
    ("price_to_earnings", dict(eps=2.5), 5, [(7, 0)], 0.0),  # no close guard
    ("price_to_earnings", dict(eps=2.5), 5, [(7, -50)], -20.0),
    ("price_to_earnings", dict(eps=2.5), 8, [(7, 50)], "none"),
]


@pytest.mark.parametrize("name,figures,filed,bars,want", MATCHES)
def test_price_match(name, figures, filed, bars, want):
    out = points(getattr(vm, name)([rep("Z", filed, date=-1, **figures)], [bar(t, c) for t, c in bars]))
    if want == "none":
        assert out == []
    elif want is None:
        assert out == [("Z", float(filed), None)]
    else:
        assert out == [("Z", float(filed), pytest.approx(want, rel=1e-15))]


def test_price_match_keeps_report_order_and_leaves_the_bars_alone():
    reports = [rep("B", 30, dividends_per_share=3), rep("A", 12, dividends_per_share=1), rep("C", 11),
               rep("A", 15, dividends_per_share=2), rep("B", 99, dividends_per_share=1)]
    bars = [bar(40, 10), bar(20, 5), bar(10, 1)]
    before = [dict(b) for b in bars]
    # reports filed between two bars all match the later one; the date stays the filing date
    assert points(vm.dividend_yield(reports, bars)) == [("B", 30.0, 0.3), ("A", 12.0, 0.2), ("A", 15.0, 0.4)]
    assert bars == before


def test_price_match_on_many_bars_finds_the_same_bar_as_a_scan():
    rng = np.random.default_rng(3)
    times = rng.integers(0, 500, 2000).astype(float)  # many equal times
    closes = rng.uniform(-5, 100, 2000)
    bars = [bar(t, c) for t, c in zip(times, closes)]
    reports = [rep("S", float(f), eps=1.0, dcf=10.0) for f in rng.integers(-10, 510, 300)]
    order = sorted(range(len(bars)), key=lambda i: times[i])
    def matched(f):
        return next((closes[i] for i in order if times[i] >= f), None)
    want_pe = [("S", r["filing_date"], matched(r["filing_date"])) for r in reports
               if matched(r["filing_date"]) is not None]
    assert points(vm.price_to_earnings(reports, bars)) == want_pe
    want_mos = [(s, f, 10.0 / c + -1.0) for s, f, c in want_pe if c > 0]
    assert points(vm.margin_of_safety(reports, bars)) == want_mos


def test_two_list_road_binds_and_orders_its_errors():
    reports, bars = [rep(eps=2.0)], [bar(100, 10)]
    want = [("A", 100.0, 5.0)]
    assert points(vm.price_to_earnings(prices=bars, fundamentals=reports)) == want
    assert points(vm.price_to_earnings(reports, prices=tuple(bars))) == want
    assert points(vm.price_to_earnings(reports, [[100, 1, 1, 1, 10, 0]])) == want  # a bar as an array
    expect_error(lambda: vm.price_to_earnings(reports), TypeError,
                 "price_to_earnings() missing 1 required positional argument: 'prices'")
    # emptiness: the reports first, then the bars
    expect_error(lambda: vm.dividend_yield([], []), ValueError, "fundamentals must not be empty")
    expect_error(lambda: vm.dividend_yield(reports, []), ValueError, "prices must not be empty")
    # every list is read before any is checked for emptiness
    expect_error(lambda: vm.dividend_yield([], [{"time": 1}]), ValueError, "invalid prices: missing field `open`")
    expect_error(lambda: vm.dividend_yield(reports, [bar(1, NAN)]), ValueError,
                 "invalid prices: invalid type: null, expected f64")
    expect_error(lambda: vm.dividend_yield([{}], [{}]), ValueError, "invalid fundamentals: missing field `symbol`")
    # both lists are converted before any record is read
    expect_error(lambda: vm.dividend_yield([{}], [{"time": object()}]), ValueError,
                 "unsupported Python object; expected a JSON-compatible value", "prices")
    expect_error(lambda: vm.dividend_yield("text", None), TypeError, None, "fundamentals")
    expect_error(lambda: vm.dividend_yield(reports, None), TypeError, "'None' is not an instance of 'Sequence'",
                 "prices")


# ---- composite scores ---------------------------------------------------------

BELOW_0_4 = 0.12 + 0.27999999999999997
ALTMAN = [
    (dict(total_assets=0, net_income=5), "none"),
    (dict(total_assets=-1, net_income=5), "none"),
    (dict(net_income=5, revenue=5), "none"),
    (dict(total_assets=100), BELOW_0_4),
    (dict(total_assets=50, net_income=50, revenue=50, market_cap=7, total_liabilities=7),
     3.3 + 0.999 + 0.6 + 0.12 + 0.27999999999999997),
    (dict(total_assets=50, net_income=-25, market_cap=7, total_liabilities=0), -0.5 * 3.3 + 0.12 + 0.27999999999999997),
    (dict(total_assets=200, revenue=100, market_cap=30, total_liabilities=60),
     (100 / 200) * 0.999 + (30 / 60) * 0.6 + 0.12 + 0.27999999999999997),
    (dict(total_assets=1e-300, net_income=1e300), "none"),  # overflows
]


@pytest.mark.parametrize("figures,want", ALTMAN)
def test_altman_z_score(figures, want):
    out = points(vm.altman_z_score([rep("Z", 99, date=7, **figures)]))
    assert out == ([] if want == "none" else [("Z", 7.0, want)])


MAGIC = [
    (dict(), "none"),
    (dict(eps=5, market_cap=1000, shares_outstanding=100), 0.5),
    (dict(eps=5, market_cap=-1000, shares_outstanding=100), "none"),
    (dict(net_income=30, total_assets=100, total_liabilities=80), 0.5),
    # a negative earnings yield outweighed by the return on capital
    (dict(eps=-1, market_cap=1000, shares_outstanding=100, net_income=30, total_assets=100, total_liabilities=80),
     -0.1 + 0.5),
    (dict(eps=-1, market_cap=1000, shares_outstanding=100, net_income=3, total_assets=100, total_liabilities=80),
     "none"),
    # liabilities of twice the assets leave no capital: the return on capital is 0
    (dict(eps=5, market_cap=1000, shares_outstanding=100, net_income=30, total_assets=100, total_liabilities=200), 0.5),
    (dict(net_income=30, total_assets=0, total_liabilities=-80), "none"),
]


@pytest.mark.parametrize("figures,want", MAGIC)
def test_magic_formula(figures, want):
    out = points(vm.magic_formula([rep("Z", 99, date=7, **figures)]))
    assert out == ([] if want == "none" else [("Z", 7.0, pytest.approx(want, rel=1e-15))])


# (previous report, current report, score): each case makes one or two tests hold.
PIOTROSKI = [
    (dict(), dict(), 0),
    (dict(), dict(net_income=5), 1),  # profit
    (dict(), dict(net_income=5, operating_cash_flow=3), 2),  # profit, cash flow
    (dict(), dict(net_income=5, operating_cash_flow=8), 3),  # profit, cash flow, accruals
    (dict(), dict(net_income=-5), 1),  # accruals: no cash flow counts 0, above a loss
    (dict(net_income=-10, total_assets=100), dict(net_income=0, total_assets=100), 1),  # return on assets
    (dict(net_income=-10, total_assets=0), dict(net_income=0, total_assets=100), 0),
    (dict(total_liabilities=50, total_assets=100), dict(), 1),  # leverage: absent counts 0
    (dict(), dict(total_liabilities=10, total_assets=100), 0),
    (dict(net_income=-10, revenue=100), dict(net_income=0, revenue=100), 1),  # margin
    (dict(net_income=-10, revenue=100), dict(net_income=0, revenue=-100), 1),  # margin 0 above -0.1
    (dict(net_income=10, total_assets=100, total_liabilities=50, revenue=100, operating_cash_flow=5),
     dict(net_income=20, total_assets=100, total_liabilities=40, revenue=100, operating_cash_flow=30), 6),
]


@pytest.mark.parametrize("prev,cur,want", PIOTROSKI)
def test_piotroski_tests(prev, cur, want):
    out = points(vm.piotroski_f_score([rep("Z", 50, date=2, **cur), rep("Z", 60, date=1, **prev)]))
    assert out == [("Z", 2.0, float(want))]


def test_piotroski_groups_by_symbol_and_scores_in_date_order():
    reports = [
        rep("B", date=5, net_income=1), rep("A", date=9, net_income=1), rep("B", date=1),
        rep("C", date=3, net_income=1), rep("A", date=2), rep("B", date=5, net_income=-1, operating_cash_flow=2), rep("A", date=4),
    ]
    # symbols in first-appearance order; the earliest report of each gives no
    # point; equal dates keep their input order
    assert points(vm.piotroski_f_score(reports)) == [
        ("B", 5.0, 1.0), ("B", 5.0, 2.0), ("A", 4.0, 0.0), ("A", 9.0, 1.0)]
    assert points(vm.piotroski_f_score([rep("A"), rep("B")])) == []


# ---- growth -------------------------------------------------------------------

YOY_MIN, YOY_MAX = 28_965_600_000.0, 34_149_600_000.0


@pytest.mark.parametrize("gap,paired", [
    (YOY_MIN, True), (YOY_MIN - 1, False), (YOY_MAX, True), (YOY_MAX + 1, False), (0.0, False), (-YOY_MIN, False)])
def test_year_over_year_window(gap, paired):
    out = points(vm.epsgrowth([rep(filed=7, date=1e12, eps=2.0), rep(filed=3, date=1e12 + gap, eps=3.0)]))
    # the window is measured on the date, the point carries the filing date
    assert out == ([("A", 3.0, 0.5)] if paired else [] if gap >= 0 else [("A", 7.0, -1 / 3)])


@pytest.mark.parametrize("p,c,want", [(-2, -1, 0.5), (-2, 1, 1.5), (-2, -3, -0.5), (2, 3, 0.5), (2, -1, -1.5),
                                      (0, 5, "none"), (1e-300, 1e300, None)])
def test_growth_rule(p, c, want):
    reports = [rep(date=0, eps=p), rep(date=YEAR, eps=c)]
    for factor in (vm.epsgrowth, vm.eps_growth_qo_q, vm.growth_eps):
        assert points(factor(reports)) == ([] if want == "none" else [("A", 100.0, want)])


@pytest.mark.parametrize("factor,figure", [
    (vm.cost_growth_yo_y, "cost_and_expenses"), (vm.epsgrowth, "eps"), (vm.revenue_growth_yo_y, "revenue")])
def test_year_over_year_figures(factor, figure):
    reports = [rep(date=0, **{figure: 4.0, "net_income": 1.0}), rep(date=YEAR, **{figure: 5.0, "net_income": 9.0})]
    assert points(factor(reports)) == [("A", 100.0, 0.25)]
    assert points(factor([rep(date=0, net_income=1.0), rep(date=YEAR, net_income=9.0)])) == []


def test_year_over_year_pairs_only_neighbours_of_one_symbol_and_period():
    reports = [
        rep("A", 1, date=0, revenue=10), rep("A", 2, date=2 * YEAR, revenue=40),  # two years apart
        rep("B", 3, date=0, period="Q2", revenue=10), rep("B", 4, date=YEAR, period="q2", revenue=20),  # case
        rep("C", 5, date=0, revenue=10), rep("C", 6, date=YEAR), rep("C", 7, date=2 * YEAR, revenue=30),  # gap
    ]
    assert points(vm.revenue_growth_yo_y(reports)) == []
    # a report a year from each of A's gives two points
    assert points(vm.revenue_growth_yo_y(reports + [rep("A", 8, date=YEAR, revenue=20)])) == [
        ("A", 8.0, 1.0), ("A", 2.0, 1.0)]


def test_year_over_year_groups_symbols_then_periods_in_first_appearance_order():
    reports = [
        rep("B", 1, date=YEAR, eps=2), rep("A", 2, date=YEAR, eps=2), rep("B", 3, date=YEAR, period="Q2", eps=2),
        rep("B", 4, date=0, period="Q2", eps=1), rep("A", 5, date=0, eps=1), rep("B", 6, date=0, eps=1),
        rep("B", 7, date=2 * YEAR, eps=3), rep("B", 8, date=2 * YEAR, period="Q2", eps=3),
    ]
    # within B the periods come in the order they first appear by date: Q2, then Q1
    assert points(vm.epsgrowth(reports)) == [
        ("B", 3.0, 1.0), ("B", 8.0, 0.5), ("B", 1.0, 1.0), ("B", 7.0, 0.5), ("A", 2.0, 1.0)]


def test_quarter_over_quarter_pairs_neighbours_by_filing_date():
    reports = [
        rep("A", 30, date=1, period="Q3", eps=4.0), rep("B", 5, eps=1.0), rep("A", 10, date=3, period="Q1", eps=1.0),
        rep("A", 20, date=2, period="Q2", eps=2.0), rep("B", 5, eps=3.0), rep("A", 20, eps=-2.0),
    ]
    want = [("A", 20.0, 1.0), ("A", 20.0, -2.0), ("A", 30.0, 3.0), ("B", 5.0, 2.0)]
    assert points(vm.eps_growth_qo_q(reports)) == want
    assert points(vm.growth_eps(reports)) == want


@pytest.mark.parametrize("history,want", [
    ([(0, 2.0), (YEAR, 3.0)], 0.5),
    ([(0, 2.0), (0.7 * YEAR, None), (2 * YEAR, 8.0)], 1.0),  # only the first and last count
    ([(2 * YEAR, 8.0), (0, 2.0)], 1.0),
    ([(0, 2.0), (YEAR, 0.0)], -1.0),
    ([(0, 0.0), (YEAR, 3.0)], "none"),
    ([(0, -2.0), (YEAR, 3.0)], "none"),
    ([(5, 2.0), (5, 3.0)], "none"),
    ([(0, 2.0)], "none"),
    ([(0, 2.0), (2 * YEAR, -4.0)], None),  # no real rate from a negative ratio
    ([(0, 2.0), (YEAR, -4.0)], -3.0),
    # an even whole exponent would turn the loss into growth
    ([(0, 2.0), (YEAR / 2, -4.0)], None),
])
def test_first_to_last_growth(history, want):
    for factor, figure in ((vm.eps_growth_10_year, "eps"), (vm.share_count_growth, "shares_outstanding")):
        reports = [rep("Z", f, date=-f, **({} if v is None else {figure: v})) for f, v in history]
        last = max(f for f, _ in history)
        assert points(factor(reports)) == ([] if want == "none" else [("Z", last, want)])


def test_five_reports_back_revenue_per_share():
    rps = [(1.0, 10.0), (9.0, 1.0), (0.0, 5.0), (3.0, 1.0), (2.0, 2.0), (32.0, 1.0), (-9.0, 1.0), (4.0, 2.0)]
    reports = [rep("Z", k, revenue=r, shares_outstanding=s) for k, (r, s) in enumerate(rps)]
    reports.insert(3, rep("Y", 0, revenue=1, shares_outstanding=1))
    # report 5 against 0: 32 over 0.1; report 6 (negative revenue) over 9: no real root;
    # report 7 over a base revenue of 0: none
    assert points(vm.five_y_revenue_growth_per_share(reports[::-1])) == [
        ("Z", 5.0, pytest.approx(320.0 ** 0.2 - 1, rel=1e-15)), ("Z", 6.0, None)]
    assert points(vm.five_y_revenue_growth_per_share(reports[:5])) == []
    exact = [rep("Z", k, revenue=32.0 if k == 5 else 1.0, shares_outstanding=1.0) for k in range(6)]
    assert points(vm.five_y_revenue_growth_per_share(exact)) == [("Z", 5.0, 1.0)]


def test_free_cash_flow_growth():
    reports = [
        rep("Z", 1, operating_cash_flow=100, capital_expenditure=40), rep("Z", 2, operating_cash_flow=150),
        rep("Z", 3, operating_cash_flow=50, capital_expenditure=50), rep("Z", 4, operating_cash_flow=70),
        rep("Z", 5, operating_cash_flow=-30, capital_expenditure=10), rep("Z", 6, operating_cash_flow=-20),
        rep("Z", 7, capital_expenditure=1), rep("Z", 8, operating_cash_flow=5),
    ]
    # 60 -> 150; 150 -> 0; a zero base gives none; -40 -> -20 over |-40|; an
    # absent operating cash flow breaks both of its pairs
    assert points(vm.free_cash_flow_growth(reports[::-1])) == [
        ("Z", 2.0, 1.5), ("Z", 3.0, -1.0), ("Z", 5.0, -110 / 70), ("Z", 6.0, 0.5)]


@pytest.mark.parametrize("dividends,want", [
    ([None] * 5 + [1.0] * 40, 1.0),
    ([1.0] * 44 + [0.0], 0.0),
    ([1.0] * 12, 1.0),
    ([1.0] * 5 + [-1.0] + [1.0] * 6, 0.0),
    ([None], 0.0),
    ([2.0], 1.0),
])
def test_dividend_positive_10_years(dividends, want):
    reports = [rep("Z", k, **({} if d is None else {"dividends_per_share": d})) for k, d in enumerate(dividends)]
    reports.reverse()
    assert points(vm.dividend_positive_10_years(reports + [rep("Y", 3)])) == [
        ("Z", float(len(dividends) - 1), want), ("Y", 3.0, 0.0)]
