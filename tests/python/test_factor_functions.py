"""The factor functions over fundamental reports: the shared road and the
per-report ratio factors."""
import json
import math

import numpy as np
import pytest

import velmoric as vm
from helpers import Mutator, expect_error, run_isolated

NAN = float("nan")
INF = float("inf")


def report(symbol="AAA", filing_date=20.0, date=10.0, **data):
    return {"symbol": symbol, "date": date, "filing_date": filing_date, "period": "Q1", "data": data}


def values(result):
    return [p["value"] for p in result] if isinstance(result, list) else []


def assert_empty(result):
    assert isinstance(result, np.ndarray) and result.dtype == np.float64 and result.shape == (0,)


# ---- the road -----------------------------------------------------------------


def test_points_carry_symbol_filing_date_and_value_in_key_order():
    out = vm.price_to_book([report("X", filing_date=7, date=3, market_cap=100, shareholders_equity=40)])
    assert out == [{"date": 7.0, "symbol": "X", "value": 2.5}]
    assert list(out[0]) == ["date", "symbol", "value"]
    assert all(type(out[0][k]) is float for k in ("date", "value"))


def test_no_qualifying_report_gives_an_empty_float_array():
    assert_empty(vm.price_to_book([report(market_cap=1.0, shareholders_equity=0.0)]))
    assert_empty(vm.historical_volatility_vs_beta([report(market_cap=1.0, revenue=2.0)]))


def test_points_keep_input_order_across_symbols():
    reports = [
        report("B", 1, market_cap=10, shareholders_equity=5),
        report("A", 2, market_cap=10, shareholders_equity=0),  # skipped
        report("A", 3, market_cap=9, shareholders_equity=3),
        report("B", 0, market_cap=8, shareholders_equity=8),
        report("C", 5, market_cap=1, shareholders_equity=4),
    ]
    out = vm.price_to_book(reports)
    assert [(p["symbol"], p["date"], p["value"]) for p in out] == [
        ("B", 1.0, 2.0), ("A", 3.0, 3.0), ("B", 0.0, 1.0), ("C", 5.0, 0.25)]


def test_an_overflowing_value_becomes_none():
    out = vm.price_to_sales([report(market_cap=1e308, revenue=1e-10)])
    assert out[0]["value"] is None and out[0]["symbol"] == "AAA"


@pytest.mark.parametrize("absent", [None, NAN, INF, -INF, "missing"])
def test_a_non_finite_or_null_figure_is_absent(absent):
    data = {"market_cap": 100.0}
    if absent != "missing":
        data["shareholders_equity"] = absent
    assert_empty(vm.price_to_book([report(**data)]))
    assert vm.market_cap_value([report(**data)])[0]["value"] == 100.0


def test_other_record_forms_and_number_kinds_are_accepted():
    as_array = ["S", 1, 2, "Q2", {"market_cap": np.float64(30.0), "shareholders_equity": 10, "other": [1, None]}]
    as_dict = report("T", filing_date=np.int64(4), market_cap=2**70, shareholders_equity=2.0**69, extra={"x": "y"})
    out = vm.price_to_book((as_array, as_dict))
    assert out == [{"date": 2.0, "symbol": "S", "value": 3.0}, {"date": 4.0, "symbol": "T", "value": 2.0}]


def test_reports_may_differ_in_key_order_and_key_set():
    many = {f"unknown_{i}": i for i in range(200)}  # more keys than are remembered per call
    reports = [
        report("A", 1, market_cap=10, shareholders_equity=5),
        {"data": {"shareholders_equity": 4, **many, "market_cap": 8}, "period": "Q", "filing_date": 2, "date": 0,
         "symbol": "B", **many},
        report("C", 3, revenue=1, shareholders_equity=2, market_cap=6),
        {"symbol": "D", "date": 0, "filing_date": 4, "period": "Q", "data": {"market_cap": 9, "shareholders_equity": 3}},
        report("E", 5, market_cap=10, shareholders_equity=5),
    ]
    assert [(p["symbol"], p["value"]) for p in vm.price_to_book(reports)] == [
        ("A", 2.0), ("B", 2.0), ("C", 3.0), ("D", 3.0), ("E", 2.0)]


def test_figures_left_out_here_and_there_still_match_their_keys():
    order = ["revenue", "market_cap", "net_income", "shareholders_equity", "eps"]
    left_out = [None, "net_income", "market_cap", None, "revenue", "net_income", "eps", None]
    reports = []
    for i, gone in enumerate(left_out):
        figures = {"revenue": 1.0, "market_cap": 10.0 * (i + 1), "net_income": 3.0, "shareholders_equity": 5.0, "eps": 7.0}
        reports.append(report(str(i), i, **{k: figures[k] for k in order if k != gone}))
    assert values(vm.price_to_book(reports)) == [2.0 * (i + 1) for i, gone in enumerate(left_out) if gone != "market_cap"]


@pytest.mark.parametrize("where", ["data", "report from its data", "report from an unknown key"])
def test_a_report_that_changes_while_it_is_read_is_a_fault(where):
    r = report(market_cap=1.0, shareholders_equity=2.0)
    if where == "data":
        r["data"]["revenue"] = Mutator(r["data"])
    elif where == "report from its data":
        r["data"]["revenue"] = Mutator(r)
    else:
        r["other"] = Mutator(r)
    with pytest.raises(BaseException) as info:
        vm.price_to_book([report(market_cap=1.0, shareholders_equity=1.0), r])
    assert type(info.value).__name__ == "FaultException"
    assert str(info.value) == "dictionary changed size during iteration"


REPLACED_WHILE_READ = """
import json, sys
import velmoric as vm
from helpers import Replacer

r = {"data": None} if sys.argv[2] == "first" else {}
r.update(symbol="".join(["S"] * 30), date=float("1.5"), filing_date=float("2.5"), period="Q1")
r["data"] = dict(market_cap=10.0, shareholders_equity=5.0, net_income=2.0, total_debt=3.0, total_liabilities=3.0,
                 total_assets=6.0, revenue=Replacer(r, "symbol", "date", "filing_date"))
points = getattr(vm, sys.argv[1])([r])
junk = [bytearray(b"x" * 60) for _ in range(1000)]
print(json.dumps([[p["symbol"], p["date"]] for p in points]))
"""


@pytest.mark.parametrize("name", ["price_to_book", "return_on_equity", "debt_to_assets", "net_margin"])
@pytest.mark.parametrize("data", ["last", "first"])
def test_a_report_replaced_while_it_is_read_gives_the_values_read(name, data):
    # read before the figure's conversion: the values given; read after it: the new ones
    shift = 100.0 if data == "first" else 0.0
    plain = report(("T" if data == "first" else "S") * 30, filing_date=2.5 + shift, date=1.5 + shift,
                   market_cap=10.0, shareholders_equity=5.0, net_income=2.0, total_debt=3.0, total_liabilities=3.0,
                   total_assets=6.0, revenue=1)
    want = [[p["symbol"], p["date"]] for p in getattr(vm, name)([plain])]
    assert want
    assert json.loads(run_isolated(REPLACED_WHILE_READ, name, data)) == want


def test_arguments_bind_by_position_or_keyword():
    r = [report(market_cap=4, shareholders_equity=2)]
    assert vm.price_to_book(fundamentals=r) == vm.price_to_book(r)
    expect_error(vm.price_to_book, TypeError, "price_to_book() missing 1 required positional argument: 'fundamentals'")
    expect_error(lambda: vm.price_to_book(r, r), TypeError)
    expect_error(lambda: vm.price_to_book(reports=r), TypeError,
                 "price_to_book() got an unexpected keyword argument 'reports'")
    expect_error(lambda: vm.price_to_book(r, fundamentals=r), TypeError,
                 "price_to_book() got multiple values for argument 'fundamentals'")


LIST_ERRORS = [
    ("text", TypeError, None, True),
    (None, TypeError, "'None' is not an instance of 'Sequence'", True),
    (5, TypeError, "'int' object is not an instance of 'Sequence'", True),
    ((x for x in []), TypeError, "'generator' object is not an instance of 'Sequence'", True),
    ([{1: 2}], ValueError, "dict keys must be strings", True),
    ([report(other=object())], ValueError, "unsupported Python object; expected a JSON-compatible value", True),
    ([report(**{"deep": {3: 1}})], ValueError, "dict keys must be strings", True),
    ([], ValueError, "fundamentals must not be empty", False),
    ([{}], ValueError, "invalid fundamentals: missing field `symbol`", False),
    ([5], ValueError, "invalid fundamentals: invalid type: integer `5`, expected struct FundamentalPoint", False),
    ([{**report(), "data": None}], ValueError,
     "invalid fundamentals: invalid type: null, expected struct FundamentalPointData", False),
    ([{**report(), "filing_date": NAN}], ValueError, "invalid fundamentals: invalid type: null, expected f64", False),
    ([{**report(), "date": "1"}], ValueError,
     "invalid fundamentals: invalid type: string \"1\", expected f64", False),
    ([{**report(), "symbol": 1.5}], ValueError,
     "invalid fundamentals: invalid type: floating point `1.5`, expected a string", False),
    ([report(revenue=True)], ValueError, "invalid fundamentals: invalid type: boolean `true`, expected f64", False),
    ([report(revenue=[1.0])], ValueError, "invalid fundamentals: invalid type: sequence, expected f64", False),
    ([{"symbol": "A", "date": 1, "filingDate": 2, "period": "Q", "data": {}}], ValueError,
     "invalid fundamentals: missing field `filing_date`", False),
    ([["A", 1, 2, "Q"]], ValueError,
     "invalid fundamentals: invalid length 4, expected struct FundamentalPoint with 5 elements", False),
    ([["A", 1, 2, "Q", {}, 0]], ValueError, "invalid fundamentals: invalid length 6, expected fewer elements in array",
     False),
    # of two wrong values the one whose key sorts first; a wrong value before a missing field
    ([{"symbol": 1, "date": "x", "data": {}}], ValueError,
     "invalid fundamentals: invalid type: string \"x\", expected f64", False),
    ([{"date": 1, "data": {"revenue": "r", "eps": "e"}}], ValueError,
     "invalid fundamentals: invalid type: string \"e\", expected f64", False),
]


@pytest.mark.parametrize("arg,exc,message,noted", LIST_ERRORS)
def test_list_intake_and_reader_errors(arg, exc, message, noted):
    expect_error(lambda: vm.book_value_per_share(arg), exc, message, "fundamentals" if noted else None)


def test_errors_come_in_road_order():
    bad_record, bad_value = {"symbol": 1}, report(x=object())
    # every element is converted before any is read
    expect_error(lambda: vm.return_on_equity([bad_record, bad_value]), ValueError,
                 "unsupported Python object; expected a JSON-compatible value", "fundamentals")
    # the first element that does not read, not a later one
    expect_error(lambda: vm.return_on_equity([report(), {}, bad_record]), ValueError,
                 "invalid fundamentals: missing field `symbol`")


# ---- the ratio factors --------------------------------------------------------

# (factor, figures, value): value None means the report yields no point.
RATIOS = [
    ("book_value_per_share", dict(shareholders_equity=-10, shares_outstanding=2), -5.0),
    ("book_value_per_share", dict(shareholders_equity=10, shares_outstanding=0), None),
    ("book_value_per_share", dict(shareholders_equity=10, shares_outstanding=-5), None),
    ("book_value_per_share", dict(shares_outstanding=5), None),
    ("cash_to_market_cap", dict(cash_and_equivalents=30, market_cap=120), 0.25),
    ("cash_to_market_cap", dict(cash_and_equivalents=30, market_cap=0), None),
    ("cash_to_market_cap", dict(market_cap=120), None),
    ("debt_service_coverage_ratio", dict(operating_income=-50, interest_expense=10), -5.0),
    ("debt_service_coverage_ratio", dict(operating_income=50, interest_expense=-10), None),
    ("earnings_yield", dict(eps=2, market_cap=1000, shares_outstanding=100), 0.2),
    ("earnings_yield", dict(eps=2, market_cap=-1000, shares_outstanding=100), None),
    ("earnings_yield", dict(eps=2, market_cap=1000, shares_outstanding=0), None),
    ("enterprise_value_to_ebitda", dict(enterprise_value=900, ebitda=90), 10.0),
    ("enterprise_value_to_ebitda", dict(enterprise_value=900, ebitda=-90), None),
    ("free_cash_flow_margin", dict(operating_cash_flow=100, revenue=400), 0.25),
    ("free_cash_flow_margin", dict(operating_cash_flow=100, capital_expenditure=20, revenue=400), 0.2),
    ("free_cash_flow_margin", dict(operating_cash_flow=100, capital_expenditure=-20, revenue=400), 0.3),
    ("free_cash_flow_margin", dict(operating_cash_flow=100, revenue=0), None),
    ("free_cash_flow_yield", dict(operating_cash_flow=30, capital_expenditure=40, market_cap=100), -0.1),
    ("free_cash_flow_yield", dict(capital_expenditure=40, market_cap=100), None),
    ("historical_volatility_vs_beta", dict(market_cap=1, revenue=1, eps=1), None),
    ("market_cap_value", dict(market_cap=-3), -3.0),
    ("market_cap_value", dict(revenue=3), None),
    ("net_debt_to_ebitda", dict(total_debt=50, ebitda=25), 2.0),
    ("net_debt_to_ebitda", dict(total_debt=50, cash_and_equivalents=60, ebitda=25), -0.4),
    ("net_debt_to_ebitda", dict(total_debt=50, ebitda=0), None),
    ("net_debt_to_ebitdar", dict(total_debt=100, cash_and_equivalents=20, operating_income=30, ebitda=40), 2.0),
    ("net_debt_to_ebitdar", dict(total_debt=100, cash_and_equivalents=20, operating_income=30, ebitda=10), 80 / 30),
    ("net_debt_to_ebitdar", dict(total_debt=100, operating_income=-5), None),
    ("net_debt_to_ebitdar", dict(total_debt=100, operating_income=-5, ebitda=10), 100 / 10),
    ("owner_earnings", dict(operating_cash_flow=10, capital_expenditure=25), -15.0),
    ("owner_earnings", dict(capital_expenditure=25), None),
    ("price_to_book", dict(market_cap=300, shareholders_equity=100), 3.0),
    ("price_to_book", dict(market_cap=300, shareholders_equity=-100), None),
    ("price_to_book_ratio", dict(market_cap=300, shareholders_equity=100), 3.0),
    ("price_to_book_ratio", dict(market_cap=300, shareholders_equity=0), None),
    ("price_to_earnings_ratio", dict(market_cap=1000, shares_outstanding=100, eps=2), 5.0),
    ("price_to_earnings_ratio", dict(market_cap=1000, shares_outstanding=100, eps=-2), None),
    ("price_to_earnings_ratio", dict(market_cap=0, shares_outstanding=100, eps=2), 0.0),
    ("price_to_earnings_ratio", dict(market_cap=1000, shares_outstanding=0, eps=2), None),
    ("price_to_free_cash_flow", dict(market_cap=500, operating_cash_flow=70, capital_expenditure=20), 10.0),
    ("price_to_free_cash_flow", dict(market_cap=500, operating_cash_flow=50, capital_expenditure=50), None),
    ("price_to_free_cash_flow", dict(market_cap=500, operating_cash_flow=50), 10.0),
    ("price_to_sales", dict(market_cap=500, revenue=250), 2.0),
    ("price_to_sales", dict(market_cap=500, revenue=-250), None),
    ("reit_dividend_safety", dict(forward_annual_dividend_rate=2.0, affo_per_share=1.0), 0.5),
    ("reit_dividend_safety", dict(forward_annual_dividend_rate=2.0, affo_per_share=0.0), None),
    ("wacc", dict(market_cap=600, total_debt=400), 0.6 * 0.08 + 0.4 * 0.04 * 0.79),
    ("wacc", dict(market_cap=100, total_debt=-100), None),
    ("wacc", dict(market_cap=-100, total_debt=300), (-100 / 200) * 0.08 + ((300 / 200) * 0.04) * 0.79),
    ("asset_turnover", dict(revenue=50, total_assets=200), 0.25),
    ("asset_turnover", dict(revenue=50, total_assets=-5), None),
    ("debt_to_equity", dict(total_liabilities=50, shareholders_equity=-25), -2.0),
    ("debt_to_equity", dict(total_liabilities=50, shareholders_equity=-0.0), None),
    ("ebitda_margin", dict(ebitda=30, operating_income=20, revenue=-100), -0.3),
    ("ebitda_margin", dict(operating_income=20, revenue=100), 0.2),
    ("ebitda_margin", dict(revenue=100), None),
    ("ebitda_margin", dict(ebitda=30, revenue=0), None),
    ("ebitdar", dict(operating_income=20, ebitda=35), 35.0),
    ("ebitdar", dict(operating_income=20, ebitda=10), 20.0),
    ("ebitdar", dict(operating_income=-20), -20.0),
    ("ebitdar", dict(ebitda=10), None),
    ("gross_margin", dict(revenue=200, cost_of_revenue=150), 0.25),
    ("gross_margin", dict(revenue=-7), 1.0),
    ("gross_margin", dict(revenue=0, cost_of_revenue=1), None),
    ("net_margin", dict(net_income=-10, revenue=40), -0.25),
    ("net_margin", dict(net_income=10, revenue=0), None),
    ("operating_profit_margin", dict(operating_income=10, revenue=-40), -0.25),
    ("operating_profit_margin", dict(operating_income=10), None),
    ("quality_of_earnings_index", dict(net_income=0, operating_cash_flow=0, total_assets=100), 0.55 / 0.7),
    ("quality_of_earnings_index", dict(net_income=0, operating_cash_flow=5, total_assets=0), 0.0),
    ("quality_of_earnings_index", dict(net_income=10, operating_cash_flow=5, total_assets=0), 0.3 * 0.5 / 0.3),
    ("quality_of_earnings_index",
     dict(net_income=100, operating_cash_flow=120, total_assets=1000, revenue=500, gross_profit=200,
          current_assets=300, current_liabilities=100),
     (0.4 * (1 - 0.02) + 0.3 * 1.0 + 0.2 * 0.4 + 0.1 * 1.0) / (0.4 + 0.3 + 0.2 + 0.1)),
    ("quality_of_earnings_index", dict(net_income=1, operating_cash_flow=1), None),
    ("r_and_d_to_revenue", dict(research_and_development_expenses=5, revenue=50), 0.1),
    ("r_and_d_to_revenue", dict(research_and_development_expenses=5, revenue=0), None),
    ("retained_earnings", dict(retained_earnings=-30, shares_outstanding=10), -3.0),
    ("retained_earnings", dict(retained_earnings=30, shares_outstanding=-10), None),
    ("return_on_assets", dict(net_income=10, total_assets=-5), -2.0),
    ("return_on_assets", dict(net_income=10, total_assets=0), None),
    ("return_on_equity", dict(net_income=-10, shareholders_equity=-40), 0.25),
    ("return_on_equity", dict(net_income=10, shareholders_equity=0), None),
    ("return_on_equity", dict(shareholders_equity=10), None),
    ("return_on_invested_capital",
     dict(net_income=100, dividends_per_share=2, shares_outstanding=10, total_liabilities=300, shareholders_equity=100),
     0.2),
    ("return_on_invested_capital",
     dict(net_income=100, shares_outstanding=10, total_liabilities=300, shareholders_equity=100), 0.25),
    ("return_on_invested_capital",
     dict(net_income=100, shares_outstanding=0, total_liabilities=300, shareholders_equity=100), None),
    ("return_on_invested_capital",
     dict(net_income=100, shares_outstanding=1, total_liabilities=-300, shareholders_equity=100), None),
    ("working_capital", dict(current_assets=10, current_liabilities=25), -15.0),
    ("working_capital", dict(current_assets=10), None),
    ("working_capital_turnover", dict(revenue=90, current_assets=40, current_liabilities=10), 3.0),
    ("working_capital_turnover", dict(revenue=90, current_assets=10, current_liabilities=10), None),
    ("working_capital_turnover", dict(revenue=90, current_assets=5, current_liabilities=10), None),
    ("current_ratio", dict(current_assets=50, current_liabilities=-25), -2.0),
    ("current_ratio", dict(current_assets=50, current_liabilities=0), None),
    ("debt_to_assets", dict(total_liabilities=50, total_assets=-100), -0.5),
    ("debt_to_assets", dict(total_liabilities=50, total_assets=0), None),
    ("interest_coverage", dict(operating_income=0, net_income=50, interest_expense=10), None),
    ("interest_coverage", dict(net_income=50, interest_expense=10), 5.0),
    ("interest_coverage", dict(operating_income=-30, net_income=50, interest_expense=10), -3.0),
    ("interest_coverage", dict(operating_income=30, interest_expense=0), None),
    ("interest_coverage", dict(operating_income=30, interest_expense=-1), None),
    ("interest_coverage", dict(interest_expense=10), None),
    ("tangible_asset_ratio", dict(property_plant_equipment=25, total_assets=100), 0.25),
    ("tangible_asset_ratio", dict(property_plant_equipment=25, total_assets=-100), None),
    ("dividend_coverage_ratio", dict(net_income=-40, shares_outstanding=10, dividends_per_share=2), -2.0),
    ("dividend_coverage_ratio", dict(net_income=40, shares_outstanding=10, dividends_per_share=0), None),
    ("dividend_coverage_ratio", dict(net_income=40, shares_outstanding=-10, dividends_per_share=-2), None),
    ("dividend_payout_ratio", dict(dividends_per_share=1, eps=4), 0.25),
    ("dividend_payout_ratio", dict(dividends_per_share=0, eps=4), 0.0),
    ("dividend_payout_ratio", dict(dividends_per_share=1, eps=0), None),
    ("dividend_payout_ratio", dict(dividends_per_share=1, eps=-4), None),
    ("shareholder_yield", dict(market_cap=400, shares_outstanding=10, dividends_per_share=2), 0.05),
    ("shareholder_yield", dict(market_cap=400, shares_outstanding=10, dividends_per_share=0), 0.0),
    ("shareholder_yield", dict(market_cap=400, shares_outstanding=10, dividends_per_share=-2), -0.05),
    ("shareholder_yield", dict(market_cap=400, shares_outstanding=0, dividends_per_share=2), None),
    ("shareholder_yield", dict(market_cap=0, shares_outstanding=10, dividends_per_share=2), None),
]

RATIO_FACTORS = sorted({name for name, _, _ in RATIOS})


def test_the_table_covers_every_ratio_factor():
    assert len(RATIO_FACTORS) == 41


@pytest.mark.parametrize("name,figures,want", RATIOS)
def test_ratio_rule(name, figures, want):
    out = getattr(vm, name)([report("Z", filing_date=99.0, date=1.0, **figures)])
    if want is None:
        assert_empty(out)
    else:
        assert out == [{"date": 99.0, "symbol": "Z", "value": pytest.approx(want, rel=1e-15, abs=0)}]


def test_ratio_values_are_exact_where_the_arithmetic_order_is_fixed():
    got = vm.wacc([report(market_cap=600, total_debt=400)])[0]["value"]
    assert got == ((600 / 1000) * 0.08) + (((400 / 1000) * 0.04) * 0.79)
    got = vm.quality_of_earnings_index([report(net_income=0, operating_cash_flow=0, total_assets=100)])[0]["value"]
    assert got == (0.4 + 0.15) / (0.4 + 0.3)


@pytest.mark.parametrize("name", RATIO_FACTORS)
def test_every_ratio_factor_refuses_an_empty_list(name):
    expect_error(lambda: getattr(vm, name)([]), ValueError, "fundamentals must not be empty")
