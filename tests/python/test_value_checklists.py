"""The value checklists over fundamental reports: each criterion at its bound, counts, configuration."""
import math

import numpy as np
import pytest
import velmoric

from helpers import expect_error

# Short names of the report fields in the tables below.
FIELDS = {
    "rev": "revenue", "cae": "cost_and_expenses", "ni": "net_income", "eps": "eps", "ta": "total_assets",
    "ca": "current_assets", "cl": "current_liabilities", "tl": "total_liabilities", "td": "total_debt",
    "eq": "shareholders_equity", "oi": "operating_income", "ocf": "operating_cash_flow",
    "capex": "capital_expenditure", "ie": "interest_expense", "shares": "shares_outstanding", "mc": "market_cap",
    "ev": "enterprise_value", "ebitda": "ebitda", "dps": "dividends_per_share", "div": "dividends_paid",
    "cash": "cash_and_equivalents", "yld": "dividend_yield",
}

# Each function with its record name, its keys in declaration order and its number of criteria.
CHECKLISTS = {
    "benjamin_graham_strategy": ("ValueChecklistConfig", ["minCriteriaMet"], 8),
    "bill_miller_strategy": ("ValueChecklistConfig", ["minCriteriaMet"], 8),
    "john_templeton_strategy": ("ValueChecklistConfig", ["minCriteriaMet"], 8),
    "walter_schloss_strategy": ("ValueChecklistConfig", ["minCriteriaMet"], 8),
    "free_cash_flow_analysis_strategy":
        ("FreeCashFlowAnalysisConfig", ["minCriteriaMet", "fcfMarginThreshold", "fcfYieldThreshold"], 3),
    "wacc_vs_roic_spread_strategy": ("WaccVsRoicSpreadConfig", ["minCriteriaMet", "minRoic", "minSpread"], 3),
    "ev_ebitda_fair_value_strategy":
        ("EvEbitdaFairValueConfig", ["minCriteriaMet", "evEbitdaThreshold", "ebitdaMarginThreshold"], 3),
    "cash_burn_runway_strategy":
        ("CashBurnRunwayConfig", ["minCriteriaMet", "minRunwayMonths", "minCashToBurnRatio"], 3),
    "debt_ebitdar_stress_test_strategy":
        ("DebtEbitdarStressTestConfig", ["minCriteriaMet", "maxDebtEbitdar", "stressEbitdarReduction"], 3),
    "ev_fcf_10yr_band_strategy": ("EvFcf10yrBandConfig", ["minCriteriaMet", "maxEvFcf", "fcfThreshold"], 3),
    "ev_revenue_multiples_strategy":
        ("EvRevenueMultiplesConfig", ["minCriteriaMet", "evRevenueThreshold", "revenueGrowthThreshold"], 3),
    "ev_sales_fair_value_strategy":
        ("EvSalesFairValueConfig", ["minCriteriaMet", "evSalesThreshold", "salesGrowthThreshold"], 3),
    "interest_coverage_buffer_strategy":
        ("InterestCoverageBufferConfig", ["minCriteriaMet", "minInterestCoverage", "bufferMultiplier"], 3),
    "net_cash_position_toggle_strategy":
        ("NetCashPositionToggleConfig", ["minCriteriaMet", "minNetCash", "maxDebtToEquity"], 3),
    "normal_pe_future_fair_value_strategy":
        ("NormalPeFutureFairValueConfig", ["minCriteriaMet", "maxForwardPe", "earningsGrowthThreshold"], 3),
    "ocf_coverage_dividends_strategy":
        ("OcfCoverageDividendsConfig", ["minCriteriaMet", "minCoverageRatio", "dividendYieldThreshold"], 3),
    "price_sales_fair_value_strategy":
        ("PriceSalesFairValueConfig", ["minCriteriaMet", "psThreshold", "salesGrowthThreshold"], 3),
    "price_to_owner_earnings_strategy":
        ("PriceToOwnerEarningsConfig", ["minCriteriaMet", "maxPriceToOwnerEarnings", "ownerEarningsThreshold"], 3),
    "quick_ratio_stress_test_strategy":
        ("QuickRatioStressTestConfig", ["minCriteriaMet", "minQuickRatio", "stressReduction"], 3),
    "return_of_capital_vs_growth_strategy":
        ("ReturnOfCapitalVsGrowthConfig", ["minCriteriaMet", "maxPayoutRatio", "minDividendYield"], 3),
    "working_capital_health_strategy":
        ("WorkingCapitalHealthConfig", ["minCriteriaMet", "minCurrentRatio", "minWorkingCapitalToAssets"], 3),
}

FACTOR_SCREENS = ["value_strategy", "classic_value_strategy", "quality_strategy", "peg_strategy",
                  "altman_z_score_strategy", "piotroski_strategy"]


def report(symbol="AAA", **data):
    return {"symbol": symbol, "date": 1.0, "filing_date": 2.0, "period": "Q1",
            "data": {FIELDS[k]: v for k, v in data.items()}}


def run(name, points, config=None):
    return getattr(velmoric, name)(points, config)


def count(name, data, config=None):
    """The criteria a report meets: the highest minimum at which it is still flagged."""
    flags = [run(name, [report(**data)], {**(config or {}), "minCriteriaMet": k}).tolist() for k in range(10)]
    assert flags[0] == [1]
    met = sum(f == [1] for f in flags) - 1
    assert flags == [[1]] * (met + 1) + [[0]] * (9 - met)
    return met


def test_all_value_screens_are_exported():
    names = FACTOR_SCREENS + list(CHECKLISTS)
    assert len(names) == 27
    assert all(callable(getattr(velmoric, n)) for n in names)
    assert set(names) <= set(velmoric.__all__)


# ---- each criterion just inside and just outside its bound ----

CASES = [
    # Graham: 8 points, positive earnings weighing two
    ("benjamin_graham_strategy", None, dict(mc=149.9, ni=10), 1),
    ("benjamin_graham_strategy", None, dict(mc=150, ni=10), 0),
    ("benjamin_graham_strategy", None, dict(mc=150, ni=-10), 0),       # a loss is no cheap price/earnings
    ("benjamin_graham_strategy", None, dict(mc=150, ni=0), 0),
    ("benjamin_graham_strategy", None, dict(mc=149, eq=100), 1),
    ("benjamin_graham_strategy", None, dict(mc=150, eq=100), 0),
    ("benjamin_graham_strategy", None, dict(mc=100, eq=-100), 0),
    ("benjamin_graham_strategy", None, dict(ca=201, cl=100), 2),       # current ratio and working capital
    ("benjamin_graham_strategy", None, dict(ca=200, cl=100), 1),
    ("benjamin_graham_strategy", None, dict(ca=-300, cl=-100), 1),     # ratio 3 over negative liabilities
    ("benjamin_graham_strategy", None, dict(tl=49, eq=100), 1),
    ("benjamin_graham_strategy", None, dict(tl=50, eq=100), 0),
    ("benjamin_graham_strategy", None, dict(tl=50, eq=-100), 0),       # no leverage over negative equity
    ("benjamin_graham_strategy", None, dict(eps=0.01), 2),
    ("benjamin_graham_strategy", None, dict(eps=0), 0),
    ("benjamin_graham_strategy", None, dict(dps=0.01), 1),
    ("benjamin_graham_strategy", None, dict(dps=0), 0),
    # Miller
    ("bill_miller_strategy", None, dict(mc=199.9, ni=10), 1),
    ("bill_miller_strategy", None, dict(mc=200, ni=10), 0),
    ("bill_miller_strategy", None, dict(mc=100, ni=-10), 0),
    ("bill_miller_strategy", None, dict(rev=1), 1),
    ("bill_miller_strategy", None, dict(rev=1, cae=0.99), 2),
    ("bill_miller_strategy", None, dict(rev=1, cae=1), 1),
    ("bill_miller_strategy", None, dict(rev=0, cae=-1), 0),
    ("bill_miller_strategy", None, dict(ocf=1, mc=100), 1),            # capital expenditure absent counts 0
    ("bill_miller_strategy", None, dict(ocf=10, capex=10, mc=100), 0),
    ("bill_miller_strategy", None, dict(ocf=10, mc=0), 0),
    ("bill_miller_strategy", None, dict(ni=15.01, eq=100), 1),
    ("bill_miller_strategy", None, dict(ni=15, eq=100), 0),
    ("bill_miller_strategy", None, dict(ni=-20, eq=-100), 0),          # a loss over negative equity is no return
    ("bill_miller_strategy", None, dict(oi=301, td=100), 1),
    ("bill_miller_strategy", None, dict(oi=300, td=100), 0),
    ("bill_miller_strategy", None, dict(oi=-300, td=-100), 0),
    ("bill_miller_strategy", None, dict(mc=500_000_001), 1),
    ("bill_miller_strategy", None, dict(mc=500_000_000), 0),
    ("bill_miller_strategy", None, dict(mc=299, rev=100), 2),          # price to sales and positive revenue
    ("bill_miller_strategy", None, dict(mc=300, rev=100), 1),
    # Templeton
    ("john_templeton_strategy", None, dict(mc=149.9, ni=10), 1),
    ("john_templeton_strategy", None, dict(mc=150, ni=-10), 0),
    ("john_templeton_strategy", None, dict(mc=199, eq=100), 1),
    ("john_templeton_strategy", None, dict(mc=200, eq=100), 0),
    ("john_templeton_strategy", None, dict(ca=151, cl=100), 1),
    ("john_templeton_strategy", None, dict(ca=150, cl=100), 0),
    ("john_templeton_strategy", None, dict(tl=59, eq=100), 1),
    ("john_templeton_strategy", None, dict(tl=60, eq=100), 0),
    ("john_templeton_strategy", None, dict(ni=10.01, eq=100), 1),
    ("john_templeton_strategy", None, dict(ni=10, eq=100), 0),
    ("john_templeton_strategy", None, dict(eps=0.01), 1),
    ("john_templeton_strategy", None, dict(ocf=201, div=100), 2),      # free cash flow and dividend cover
    ("john_templeton_strategy", None, dict(ocf=200, div=100), 1),
    ("john_templeton_strategy", None, dict(ocf=200, div=-100), 1),
    ("john_templeton_strategy", None, dict(ocf=10, capex=10), 0),
    ("john_templeton_strategy", None, dict(capex=-10, div=1), 0),      # no cash flow, neither cash criterion
    # Schloss
    ("walter_schloss_strategy", None, dict(mc=99, eq=100), 2),         # below book, and small
    ("walter_schloss_strategy", None, dict(mc=100, eq=100), 1),
    ("walter_schloss_strategy", None, dict(mc=999_999_999), 1),
    ("walter_schloss_strategy", None, dict(mc=1_000_000_000), 0),
    ("walter_schloss_strategy", None, dict(eq=100, cash=50), 0),       # no market value: 1, 2 and 8 fail
    ("walter_schloss_strategy", None, dict(tl=29, eq=100), 1),
    ("walter_schloss_strategy", None, dict(tl=30, eq=100), 0),
    ("walter_schloss_strategy", None, dict(tl=0, eq=-100), 0),
    ("walter_schloss_strategy", None, dict(eq=1, shares=1), 1),
    ("walter_schloss_strategy", None, dict(eq=0, shares=1), 0),
    ("walter_schloss_strategy", None, dict(eq=1, shares=0), 0),
    ("walter_schloss_strategy", None, dict(eq=81, ta=100), 1),
    ("walter_schloss_strategy", None, dict(eq=80, ta=100), 0),
    ("walter_schloss_strategy", None, dict(ca=201, cl=100), 1),
    ("walter_schloss_strategy", None, dict(ca=200, cl=100), 0),
    ("walter_schloss_strategy", None, dict(cash=101, mc=1000), 2),     # cash to market value, and small
    ("walter_schloss_strategy", None, dict(cash=100, mc=1000), 1),
    # free cash flow
    ("free_cash_flow_analysis_strategy", None, dict(ocf=120, rev=1000, mc=2000), 3),
    ("free_cash_flow_analysis_strategy", None, dict(ocf=100, rev=1000, mc=2000), 1),
    ("free_cash_flow_analysis_strategy", None, dict(ocf=100, capex=100, rev=1000, mc=2000), 0),
    ("free_cash_flow_analysis_strategy", None, dict(capex=-500, rev=1000, mc=2000), 0),
    ("free_cash_flow_analysis_strategy", None, dict(ocf=120, capex=-10, rev=0, mc=-5), 1),
    ("free_cash_flow_analysis_strategy", {"fcfMarginThreshold": 0.12}, dict(ocf=120, rev=1000, mc=2000), 2),
    ("free_cash_flow_analysis_strategy", {"fcf_yield_threshold": -1}, dict(ocf=-1, mc=2000), 1),
    # return spread
    ("wacc_vs_roic_spread_strategy", None, dict(ni=30, eq=100, ie=5), 3),
    ("wacc_vs_roic_spread_strategy", None, dict(ni=12, eq=100, ie=10, td=100), 3),
    ("wacc_vs_roic_spread_strategy", None, dict(ni=12, eq=100, ie=20, td=100), 2),
    ("wacc_vs_roic_spread_strategy", None, dict(ni=12, eq=100, ie=10, td=-100), 3),   # no capital: no cost
    ("wacc_vs_roic_spread_strategy", None, dict(ni=30, eq=100), 1),    # no interest: the floor alone
    ("wacc_vs_roic_spread_strategy", None, dict(ni=10, eq=100), 0),
    ("wacc_vs_roic_spread_strategy", None, dict(ni=-30, eq=-100, ie=5), 0),
    ("wacc_vs_roic_spread_strategy", None, dict(ni=30, eq=0, ie=5, td=100), 0),
    ("wacc_vs_roic_spread_strategy", {"minRoic": 0.3}, dict(ni=30, eq=100, ie=5), 2),
    ("wacc_vs_roic_spread_strategy", {"minSpread": 0.28}, dict(ni=30, eq=100, ie=5, td=100), 2),
    # EV/EBITDA
    ("ev_ebitda_fair_value_strategy", None, dict(ev=800, ebitda=100), 2),
    ("ev_ebitda_fair_value_strategy", None, dict(ev=1000, ebitda=100), 0),
    ("ev_ebitda_fair_value_strategy", None, dict(ev=-50, ebitda=100, rev=2000), 1),
    ("ev_ebitda_fair_value_strategy", None, dict(ev=5, ebitda=0, rev=100), 0),
    ("ev_ebitda_fair_value_strategy", None, dict(oi=300, rev=1000), 1),
    ("ev_ebitda_fair_value_strategy", None, dict(ebitda=100, rev=1000), 0),
    ("ev_ebitda_fair_value_strategy", None, dict(ebitda=101, oi=0, rev=1000), 1),
    ("ev_ebitda_fair_value_strategy", None, dict(ebitda=-10, oi=500, rev=100), 0),   # EBITDA's own sign counts
    ("ev_ebitda_fair_value_strategy", None, dict(ebitda=-200, rev=-1000), 1),
    ("ev_ebitda_fair_value_strategy", None, dict(ev=800, ebitda=100, rev=0), 2),
    ("ev_ebitda_fair_value_strategy", {"evEbitdaThreshold": 8}, dict(ev=800, ebitda=100), 0),
    # cash burn: cash on hand decides all three
    ("cash_burn_runway_strategy", None, dict(cash=0.01), 3),
    ("cash_burn_runway_strategy", None, dict(cash=0), 0),
    ("cash_burn_runway_strategy", None, dict(cash=-5, ocf=100), 0),
    # debt stress
    ("debt_ebitdar_stress_test_strategy", None, dict(td=10, ebitda=4), 2),
    ("debt_ebitdar_stress_test_strategy", None, dict(td=16, ebitda=4), 1),
    ("debt_ebitdar_stress_test_strategy", None, dict(td=18, ebitda=4), 1),
    ("debt_ebitdar_stress_test_strategy", None, dict(td=20, ebitda=4), 0),      # stressed 6.25
    ("debt_ebitdar_stress_test_strategy", None, dict(td=-5, ebitda=4), 2),
    ("debt_ebitdar_stress_test_strategy", None, dict(td=10, ebitda=0, oi=10, ie=2), 1),
    ("debt_ebitdar_stress_test_strategy", None, dict(oi=9, ie=3), 0),
    ("debt_ebitdar_stress_test_strategy", None, dict(oi=-10, ie=-2), 0),        # no coverage over negative interest
    ("debt_ebitdar_stress_test_strategy", None, dict(oi=10, ie=0), 0),
    ("debt_ebitdar_stress_test_strategy", {"stressEbitdarReduction": 0}, dict(td=23.9, ebitda=4), 1),
    ("debt_ebitdar_stress_test_strategy", None, dict(td=23.9, ebitda=4), 0),
    ("debt_ebitdar_stress_test_strategy", {"maxDebtEbitdar": 2.5}, dict(td=10, ebitda=4), 1),
    # EV/FCF
    ("ev_fcf_10yr_band_strategy", None, dict(ocf=100, capex=20, ev=800), 3),
    ("ev_fcf_10yr_band_strategy", None, dict(ocf=100, capex=20, ev=1200), 1),
    ("ev_fcf_10yr_band_strategy", None, dict(ocf=100, capex=20, ev=1600), 1),
    ("ev_fcf_10yr_band_strategy", None, dict(ocf=100, capex=-20, ev=-1), 2),
    ("ev_fcf_10yr_band_strategy", None, dict(ocf=100, ev=1499), 3),
    ("ev_fcf_10yr_band_strategy", None, dict(capex=20, ev=800), 0),
    ("ev_fcf_10yr_band_strategy", {"fcfThreshold": -50}, dict(ocf=-10, ev=-100), 1),
    ("ev_fcf_10yr_band_strategy", {"fcfThreshold": 80}, dict(ocf=100, capex=20, ev=800), 2),
    # EV/revenue
    ("ev_revenue_multiples_strategy", None, dict(rev=100, ev=200), 3),
    ("ev_revenue_multiples_strategy", None, dict(rev=100, ev=300), 1),
    ("ev_revenue_multiples_strategy", None, dict(rev=100, ev=-50), 2),
    ("ev_revenue_multiples_strategy", None, dict(rev=100), 1),
    ("ev_revenue_multiples_strategy", None, dict(rev=0, ev=1), 0),
    ("ev_revenue_multiples_strategy", {"evRevenueThreshold": 1.5}, dict(rev=100, ev=200), 1),
    # EV/sales
    ("ev_sales_fair_value_strategy", None, dict(rev=100, cae=94.9), 1),
    ("ev_sales_fair_value_strategy", None, dict(rev=100, cae=100), 0),
    ("ev_sales_fair_value_strategy", None, dict(rev=100), 1),
    ("ev_sales_fair_value_strategy", None, dict(rev=100, cae=100, ev=150), 2),
    ("ev_sales_fair_value_strategy", None, dict(rev=100, cae=90, ev=200), 1),
    ("ev_sales_fair_value_strategy", None, dict(rev=-100, ev=-150), 0),
    ("ev_sales_fair_value_strategy", {"salesGrowthThreshold": 0.2}, dict(rev=100, cae=90), 0),
    # interest coverage: above the minimum weighs two
    ("interest_coverage_buffer_strategy", None, dict(oi=10, ie=2), 3),
    ("interest_coverage_buffer_strategy", None, dict(oi=7, ie=2), 2),
    ("interest_coverage_buffer_strategy", None, dict(oi=9, ie=2), 2),   # exactly the buffer
    ("interest_coverage_buffer_strategy", None, dict(oi=6, ie=2), 0),
    ("interest_coverage_buffer_strategy", None, dict(oi=10, ie=0), 0),
    ("interest_coverage_buffer_strategy", None, dict(oi=-10, ie=-2), 0),
    ("interest_coverage_buffer_strategy", None, dict(oi=10, ie=-2), 0),
    ("interest_coverage_buffer_strategy", {"bufferMultiplier": 2.0}, dict(oi=10, ie=2), 2),
    ("interest_coverage_buffer_strategy", {"bufferMultiplier": 2.0}, dict(oi=13, ie=2), 3),
    ("interest_coverage_buffer_strategy", {"buffer_multiplier": 0.5}, dict(oi=4, ie=2), 1),  # above the buffer only
    # net cash
    ("net_cash_position_toggle_strategy", None, dict(cash=100, td=50, ta=500), 2),
    ("net_cash_position_toggle_strategy", None,
     dict(cash=100, td=150, tl=300, eq=200, ta=2000, oi=60, ie=10), 1),
    ("net_cash_position_toggle_strategy", None, dict(cash=100, td=100), 0),
    ("net_cash_position_toggle_strategy", None, dict(tl=99, eq=100), 1),
    ("net_cash_position_toggle_strategy", None, dict(tl=100, eq=100), 0),
    ("net_cash_position_toggle_strategy", None, dict(tl=50, eq=-100), 0),
    ("net_cash_position_toggle_strategy", None, dict(tl=50, eq=0), 0),
    ("net_cash_position_toggle_strategy", None, dict(cash=100.01, ta=1000), 1),
    ("net_cash_position_toggle_strategy", None, dict(cash=100, ta=1000), 0),
    ("net_cash_position_toggle_strategy", None, dict(oi=50.01, ie=10), 1),
    ("net_cash_position_toggle_strategy", None, dict(oi=50, ie=10), 0),
    ("net_cash_position_toggle_strategy", None, dict(oi=-60, ie=-10), 0),
    ("net_cash_position_toggle_strategy", {"minNetCash": 50}, dict(cash=100, td=50), 0),
    ("net_cash_position_toggle_strategy", {"maxDebtToEquity": 2}, dict(tl=150, eq=100), 1),
    # price to earnings
    ("normal_pe_future_fair_value_strategy", None, dict(ni=10, mc=150, eps=1), 3),
    ("normal_pe_future_fair_value_strategy", None, dict(ni=-10, mc=150, eps=1), 1),
    ("normal_pe_future_fair_value_strategy", None, dict(ni=10, mc=199.9), 2),
    ("normal_pe_future_fair_value_strategy", None, dict(ni=10, mc=200, eps=1), 1),
    ("normal_pe_future_fair_value_strategy", None, dict(ni=10, mc=-150), 1),
    ("normal_pe_future_fair_value_strategy", None, dict(ni=0, mc=150, eps=0), 0),
    ("normal_pe_future_fair_value_strategy", {"maxForwardPe": 15}, dict(ni=10, mc=150, eps=1), 1),
    # dividend coverage
    ("ocf_coverage_dividends_strategy", None, dict(ocf=300, div=100, yld=0.03), 3),
    ("ocf_coverage_dividends_strategy", None, dict(div=-100, yld=0.03), 1),
    ("ocf_coverage_dividends_strategy", None, dict(ocf=150, div=100), 1),
    ("ocf_coverage_dividends_strategy", None, dict(ocf=151, div=100), 2),
    ("ocf_coverage_dividends_strategy", None, dict(yld=0.02), 0),
    ("ocf_coverage_dividends_strategy", {"dividendYieldThreshold": 0.01, "minCoverageRatio": 3},
     dict(ocf=300, div=100, yld=0.02), 2),
    # price to sales
    ("price_sales_fair_value_strategy", None, dict(rev=100), 1),
    ("price_sales_fair_value_strategy", None, dict(rev=100, mc=100), 3),
    ("price_sales_fair_value_strategy", None, dict(rev=100, mc=150), 1),
    ("price_sales_fair_value_strategy", None, dict(rev=0, mc=1, cae=-10), 0),
    ("price_sales_fair_value_strategy", None, dict(rev=100, cae=96), 0),
    ("price_sales_fair_value_strategy", None, dict(rev=100, cae=95), 1),
    ("price_sales_fair_value_strategy", None, dict(rev=100, mc=-50), 2),
    ("price_sales_fair_value_strategy", {"psThreshold": 1, "salesGrowthThreshold": 0.12}, dict(rev=100, mc=100, cae=90), 0),
    # owner earnings
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, capex=20, mc=1000), 3),
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, capex=20, mc=1200), 2),
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, capex=-20, mc=1800), 2),
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, capex=100, mc=1000), 0),
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, mc=1000), 0),   # both flows needed
    ("price_to_owner_earnings_strategy", None, dict(ocf=100, capex=20, mc=-1000), 2),
    ("price_to_owner_earnings_strategy", None, dict(ocf=50, capex=0), 1),
    ("price_to_owner_earnings_strategy", {"ownerEarningsThreshold": 50}, dict(ocf=50, capex=0), 0),
    ("price_to_owner_earnings_strategy", {"ownerEarningsThreshold": 100}, dict(ocf=50, capex=0, mc=500), 2),
    ("price_to_owner_earnings_strategy", {"ownerEarningsThreshold": -50}, dict(ocf=0, capex=10, mc=100), 1),
    ("price_to_owner_earnings_strategy", None, dict(ocf=0, capex=10, mc=100), 0),
    # quick ratio
    ("quick_ratio_stress_test_strategy", None, dict(ca=125, cl=100), 1),    # stressed exactly 1.0
    ("quick_ratio_stress_test_strategy", None, dict(ca=126, cl=100), 2),
    ("quick_ratio_stress_test_strategy", None, dict(ca=120, cl=100), 0),
    ("quick_ratio_stress_test_strategy", None, dict(cash=51, cl=100), 1),
    ("quick_ratio_stress_test_strategy", None, dict(cash=50, cl=100), 0),
    ("quick_ratio_stress_test_strategy", None, dict(ca=200, cash=100, cl=0), 0),
    ("quick_ratio_stress_test_strategy", None, dict(ca=-200, cash=-100, cl=-100), 0),
    ("quick_ratio_stress_test_strategy", {"stressReduction": 0}, dict(ca=125, cl=100), 2),
    ("quick_ratio_stress_test_strategy", {"minQuickRatio": 1.25}, dict(ca=125, cl=100), 0),
    # return of capital
    ("return_of_capital_vs_growth_strategy", None, dict(div=59, ni=100), 1),
    ("return_of_capital_vs_growth_strategy", None, dict(div=60, ni=100), 0),
    ("return_of_capital_vs_growth_strategy", None, dict(div=-10, ni=100), 1),
    ("return_of_capital_vs_growth_strategy", None, dict(div=10, ni=0), 0),
    ("return_of_capital_vs_growth_strategy", None, dict(div=-10, ni=-100), 0),
    ("return_of_capital_vs_growth_strategy", None, dict(yld=0.021), 1),
    ("return_of_capital_vs_growth_strategy", None, dict(yld=0.02), 0),
    ("return_of_capital_vs_growth_strategy", None, dict(eps=0.01, yld=0.5, div=1, ni=1), 2),
    ("return_of_capital_vs_growth_strategy", {"maxPayoutRatio": 1.5, "minDividendYield": 0.6},
     dict(eps=0.01, yld=0.5, div=1, ni=1), 2),
    # working capital: current liabilities of either sign divide
    ("working_capital_health_strategy", None, dict(ca=-20, cl=-10), 1),
    ("working_capital_health_strategy", None, dict(ca=151, cl=100), 2),
    ("working_capital_health_strategy", None, dict(ca=150, cl=100), 1),
    ("working_capital_health_strategy", None, dict(ca=100, cl=0), 1),
    ("working_capital_health_strategy", None, dict(ca=100, cl=80, ta=200), 1),
    ("working_capital_health_strategy", None, dict(ca=100, cl=80, ta=199), 2),
    ("working_capital_health_strategy", None, dict(ca=100, cl=80, ta=0), 1),
    ("working_capital_health_strategy", {"minCurrentRatio": 1.2, "minWorkingCapitalToAssets": 0.05},
     dict(ca=100, cl=80, ta=200), 3),
]


@pytest.mark.parametrize("name, config, data, met", CASES)
def test_criteria_at_their_bounds(name, config, data, met):
    assert count(name, data, config) == met


@pytest.mark.parametrize("name, data, flag", [
    # With the default minimum of 7 of 8, Graham forgives the dividend alone.
    ("benjamin_graham_strategy", dict(mc=100, ni=10, eq=100, ca=300, cl=100, tl=40, eps=1), 1),
    ("benjamin_graham_strategy", dict(mc=100, ni=10, eq=100, ca=300, cl=100, tl=40, eps=0, dps=1), 0),
    ("john_templeton_strategy", dict(mc=100, ni=20, eq=100, ca=300, cl=100, tl=40, eps=1, ocf=50), 1),
    ("walter_schloss_strategy", dict(mc=50, eq=100, tl=10, shares=10, eps=1, ta=110, ca=300, cl=100), 1),
    ("bill_miller_strategy", dict(mc=6e8, ni=5e7, rev=4e8, cae=3e8, ocf=6e7, eq=2e8, oi=1e8, td=2e7), 1),
    # Three-point screens flag at two by default.
    ("cash_burn_runway_strategy", dict(cash=1), 1),
    ("interest_coverage_buffer_strategy", dict(oi=7, ie=2), 1),
    ("normal_pe_future_fair_value_strategy", dict(ni=-10, mc=150, eps=1), 0),  # a loss fails both P/E criteria
    ("ev_ebitda_fair_value_strategy", dict(ev=800, ebitda=100), 1),
])
def test_default_minimum(name, data, flag):
    assert run(name, [report(**data)]).tolist() == [flag]


@pytest.mark.parametrize("name", CHECKLISTS)
def test_minimum_at_zero_and_above_the_count(name):
    criteria = CHECKLISTS[name][2]
    full = dict(mc=100, ni=10, eq=100, ca=300, cl=100, tl=40, eps=1, dps=1, rev=100, cae=50, ocf=300, div=10,
                yld=0.5, cash=400, ta=500, td=10, ebitda=10, ie=1, oi=20, ev=150, capex=10, shares=10)
    points = [report(), report(**full), report(eps=1)]
    assert run(name, points, {"minCriteriaMet": 0}).tolist() == [1, 1, 1]
    assert run(name, points, {"min_criteria_met": criteria + 1}).tolist() == [0, 0, 0]
    assert run(name, points, [4294967295] + [None] * (len(CHECKLISTS[name][1]) - 1)).tolist() == [0, 0, 0]
    assert run(name, points)[0] == 0                       # an empty report meets nothing


def test_absent_figures_read_as_absent():
    # A NaN or infinite figure in the dict is no figure at all.
    for value in (None, math.nan, math.inf, -math.inf):
        points = [report(oi=10, ie=value), report(mc=value, ni=10, eps=1)]
        assert velmoric.interest_coverage_buffer_strategy(points).tolist() == [0, 0]
        assert velmoric.normal_pe_future_fair_value_strategy(points, {"minCriteriaMet": 1}).tolist() == [0, 1]


def test_reports_are_judged_alone_in_input_order():
    points = [report("A", oi=10, ie=2), report("A", oi=6, ie=2), report("A", oi=10, ie=2), report("B")]
    assert velmoric.interest_coverage_buffer_strategy(points).tolist() == [1, 0, 1, 0]
    assert velmoric.interest_coverage_buffer_strategy(points[::-1]).tolist() == [0, 1, 0, 1]
    out = velmoric.interest_coverage_buffer_strategy(tuple(points))
    assert out.dtype == np.int8 and out.shape == (4,)


# ---- configuration ----

@pytest.mark.parametrize("name", CHECKLISTS)
def test_configuration_reader_names_the_record(name):
    record, keys, _ = CHECKLISTS[name]
    expected = f"`{keys[0]}`" if len(keys) == 1 else "one of " + ", ".join(f"`{k}`" for k in keys)
    p = [report(cash=1)]
    expect_error(lambda: run(name, p, {"bogus": 1}), ValueError,
                 f"invalid config: unknown field `bogus`, expected {expected}")
    n = len(keys)
    plural = "element" if n == 1 else "elements"
    expect_error(lambda: run(name, p, []), ValueError,
                 f"invalid config: invalid length 0, expected struct {record} with {n} {plural}")
    expect_error(lambda: run(name, p, [None] * (n + 1)), ValueError,
                 f"invalid config: invalid length {n + 1}, expected fewer elements in array")
    expect_error(lambda: run(name, p, True), ValueError,
                 f"invalid config: invalid type: boolean `true`, expected struct {record}")
    expect_error(lambda: run(name, p, {"minCriteriaMet": 2.0}), ValueError,
                 "invalid config: invalid type: floating point `2.0`, expected u32")
    expect_error(lambda: run(name, p, {"min_criteria_met": -1}), ValueError,
                 "invalid config: invalid value: integer `-1`, expected u32")
    for key in keys[1:]:
        expect_error(lambda: run(name, p, {key: "x"}), ValueError,
                     'invalid config: invalid type: string "x", expected f64')
    expect_error(lambda: run(name, [], {"bogus": 1}), ValueError, "points must not be empty")


@pytest.mark.parametrize("name", CHECKLISTS)
def test_absent_configuration_fields_take_defaults(name):
    _, keys, _ = CHECKLISTS[name]
    points = [report(ocf=300, div=100, yld=0.03, oi=10, ie=2, mc=100, ni=10, rev=100, cash=1, ca=126, cl=100)]
    base = run(name, points).tolist()
    for config in ({}, {k: None for k in keys}, {k: math.nan for k in keys}, [None] * len(keys)):
        assert run(name, points, config).tolist() == base


@pytest.mark.parametrize("name, key, values", [
    ("cash_burn_runway_strategy", "minRunwayMonths", [0, -5, 1e9]),
    ("cash_burn_runway_strategy", "min_cash_to_burn_ratio", [100.0, 0]),
    ("ev_revenue_multiples_strategy", "revenueGrowthThreshold", [5, -1]),
    ("normal_pe_future_fair_value_strategy", "earnings_growth_threshold", [10, -10]),
])
def test_unread_fields_are_accepted_and_leave_flags_alone(name, key, values):
    points = [report(cash=c, rev=100, ev=e, ni=10, mc=m, eps=1) for c, e, m in [(1, 200, 150), (0, 300, 300)]]
    base = run(name, points).tolist()
    for v in values:
        assert run(name, points, {key: v}).tolist() == base
    expect_error(lambda: run(name, points, {key: "12"}), ValueError,
                 'invalid config: invalid type: string "12", expected f64')


@pytest.mark.parametrize("config, got", [
    ({"stressEbitdarReduction": 1}, "1.0"), ({"stress_ebitdar_reduction": 1.5}, "1.5"),
    ({"stressEbitdarReduction": -0.1}, "-0.1"), ([None, None, -1e-20], "-1e-20"),
])
def test_stress_reduction_outside_the_unit_interval_is_refused(config, got):
    expect_error(lambda: velmoric.debt_ebitdar_stress_test_strategy([report(td=10, ebitda=4)], config), ValueError,
                 f"invalid config: stressEbitdarReduction must lie in [0, 1), got {got}")


def test_stress_reduction_just_inside_the_interval_is_used():
    points = [report(td=1, ebitda=4), report(td=-1, ebitda=4)]
    # A cut of nearly all EBITDA lifts a positive leverage past the stressed limit.
    assert velmoric.debt_ebitdar_stress_test_strategy(points, {"stressEbitdarReduction": 0.99}).tolist() == [0, 1]
    assert velmoric.debt_ebitdar_stress_test_strategy(points, [2, 4, 0]).tolist() == [1, 1]
    # The refusal comes after the empty check and after the reader.
    expect_error(lambda: velmoric.debt_ebitdar_stress_test_strategy([], {"stressEbitdarReduction": 2}),
                 ValueError, "points must not be empty")
    expect_error(lambda: velmoric.debt_ebitdar_stress_test_strategy(points, {"stressEbitdarReduction": 2, "x": 1}),
                 ValueError, "invalid config: unknown field `x`, expected one of `minCriteriaMet`, `maxDebtEbitdar`, "
                             "`stressEbitdarReduction`")
