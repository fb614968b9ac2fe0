"""A first look at velmoric on a small real series (daily bars)."""
import numpy as np

import velmoric as vm

# Six weeks of daily bars of a large-cap stock: open, high, low, close, volume (millions).
bars = np.array([
    [187.15, 188.44, 183.89, 185.64, 82.5], [184.22, 185.88, 183.43, 184.25, 58.4],
    [182.15, 183.09, 180.88, 181.91, 71.9], [181.99, 182.76, 180.17, 181.18, 62.4],
    [182.09, 185.60, 181.50, 185.56, 59.1], [183.92, 185.15, 182.73, 185.14, 42.8],
    [184.35, 186.40, 183.92, 186.19, 46.8], [186.54, 187.05, 183.62, 185.59, 49.1],
    [185.34, 186.57, 184.55, 185.92, 40.4], [186.06, 186.74, 185.19, 183.63, 65.1],
    [183.22, 184.26, 180.93, 182.68, 66.0], [182.09, 183.47, 180.77, 188.63, 78.0],
    [189.33, 191.95, 188.82, 191.56, 68.7], [192.30, 195.33, 191.78, 193.89, 60.1],
    [195.42, 196.38, 194.34, 195.18, 42.4], [195.22, 196.27, 193.11, 194.50, 53.6],
    [194.27, 194.76, 193.11, 194.17, 47.5], [194.58, 195.65, 192.42, 192.42, 42.4],
    [192.56, 195.10, 191.30, 191.73, 55.9], [192.35, 193.26, 185.55, 188.04, 55.5],
    [187.77, 189.24, 184.55, 184.40, 53.3], [185.96, 187.63, 181.32, 186.86, 102.5],
    [186.20, 187.96, 185.19, 187.68, 69.7], [189.47, 190.23, 187.02, 189.30, 49.6],
    [190.29, 192.37, 188.51, 189.41, 58.6], [189.84, 193.37, 188.36, 193.18, 63.9],
    [191.42, 192.40, 190.39, 190.64, 42.5], [191.30, 191.78, 187.90, 187.87, 52.2],
    [185.88, 187.48, 184.31, 184.15, 66.6], [184.67, 185.23, 182.19, 182.31, 57.2],
])
opens, highs, lows, closes, volumes = bars.T

print("functions available:", len(vm.__all__))
print("SMA(5), last 3:     ", np.round(vm.sma(closes, 5)[-3:], 2))
print("RSI(14), last 3:    ", np.round(vm.rsi(closes, {"period": 14})[-3:], 2))
bands = vm.bollinger_bands(closes, {"period": 20, "std_dev": 2.0})
print("Bollinger (20, 2):  ", {k: round(float(v[-1]), 2) for k, v in bands.items()})
print("ATR(14), last:      ", round(float(vm.atr(highs, lows, closes)["atr_line"][-1]), 2))
print("OBV, last:          ", round(float(vm.obv(closes, volumes)[-1]), 1))
print("MACD warm-up:       ", vm.calculate_indicator_warmup("macd")["warmup_period"], "bars")

signals = vm.run_strategy("rsi", {"closes": closes}, {"period": 5, "oversold": 35.0, "overbought": 65.0})
print("RSI(5) strategy:     buys at bars", np.flatnonzero(signals == 1).tolist(),
      "sells at bars", np.flatnonzero(signals == -1).tolist())
print("strategy categories:", vm.get_all_categories())

signals = vm.run_strategy("super_trend", {"closes": closes, "highs": highs, "lows": lows}, {"period": 5, "multiplier": 1.5})
print("SuperTrend(5, 1.5): signals at bars", np.flatnonzero(signals).tolist())

# Two annual reports of one company; figures in its currency.
reports = [
    {"symbol": "ACME", "date": 1.7040672e12, "filing_date": 1.7066592e12, "period": "FY",
     "data": {"market_cap": 2.4e9, "shareholders_equity": 1.6e9, "net_income": 2.1e8, "revenue": 1.9e9,
              "total_liabilities": 9.0e8, "current_assets": 7.0e8, "current_liabilities": 3.1e8, "eps": 2.1}},
    {"symbol": "ACME", "date": 1.7356032e12, "filing_date": 1.7382816e12, "period": "FY",
     "data": {"market_cap": 2.1e9, "shareholders_equity": 1.75e9, "net_income": 2.4e8, "revenue": 2.05e9,
              "total_liabilities": 8.5e8, "current_assets": 7.6e8, "current_liabilities": 3.0e8, "eps": 2.4}},
]
print("price to book:      ", [round(p["value"], 3) for p in vm.price_to_book(reports)])
print("return on equity:   ", [round(p["value"], 3) for p in vm.return_on_equity(reports)])
print("Graham checklist:   ", vm.benjamin_graham_strategy(reports).tolist())
print("Graham defaults:    ", vm.strategy_defaults("benjamin_graham_strategy")["params"])
