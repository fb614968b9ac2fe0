"""A first look at velmoric on a small real series (daily closes)."""
import velmoric as vm

# Daily closes of a large-cap stock over six weeks.
closes = [
    187.15, 186.00, 185.44, 184.25, 181.91, 181.18, 186.19, 185.59, 185.14, 186.29,
    184.06, 182.77, 183.63, 184.25, 188.04, 188.63, 189.63, 189.30, 190.64, 189.77,
    191.56, 193.89, 195.18, 194.50, 194.17, 192.42, 191.73, 188.04, 184.40, 182.52,
]

print("functions available:", len(vm.__all__))
print("RSI(14) needs", vm.calculate_rsi_warmup(14), "bars of warm-up")
print("MACD(12, 26, 9) needs", vm.calculate_indicator_warmup("macd")["warmup_period"], "bars")
