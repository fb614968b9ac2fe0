/*
 * Maps an indicator name, in any letter case, to one of a fixed set of warm-up rules and evaluates
 * that rule on periods read from a JSON object. The name is lower-cased and looked up in kNames,
 * falling back to twice the period. Each rule calls one of the saturating formulas of the header.
 * Each parameter goes through param, which gives the default for anything that is not an unsigned
 * integer.
 */
#include "strategies/warmup/warmup.hpp"

#include <cmath>
#include <string>

namespace velmoric::strategies::warmup {

namespace formula {
u32 scaled(double k, u64 x) {
  // The ceiling rounds half bars up: k = 1.5 and x = 14 give exactly 21, while x = 15 gives 22.5
  // and so 23.
  const double v = std::ceil(k * static_cast<double>(x));
  // A product at or above the largest u32 is pinned to it, so the cast only ever sees a value in
  // range.
  return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<u32>(v);
}
}  // namespace formula

namespace {

// Each rule stands for one formula, so several names can share it.
enum class Rule {
  Triple, Double, Period, PeriodPlusOne, Williams, Scaled25, Scaled15, Fifteen, Fifty,
  Macd, Stochastic, Chaikin, Ichimoku, Kst, Projection, BreakOfStructure, PowerOfThree,
};

struct Name {
  std::string_view name;
  Rule rule;
};

// Keys must be lower-case ASCII, because they are compared with lower_case's output.
constexpr Name kNames[] = {
    {"rsi", Rule::Triple}, {"adx", Rule::Triple}, {"ema", Rule::Double},
    {"sma", Rule::Period}, {"hma", Rule::Period}, {"wma", Rule::Period}, {"mad", Rule::Period},
    {"alma", Rule::Period}, {"stddev", Rule::Period}, {"linreg", Rule::Period}, {"variance", Rule::Period},
    {"correlation", Rule::Period}, {"percentrank", Rule::Period}, {"meanabsolutedeviation", Rule::Period},
    {"er", Rule::PeriodPlusOne}, {"kama", Rule::PeriodPlusOne}, {"kaufman", Rule::PeriodPlusOne},
    {"efficiency", Rule::PeriodPlusOne},
    {"williams", Rule::Williams}, {"williamsr", Rule::Williams}, {"williams-r", Rule::Williams},
    {"atr", Rule::Scaled25}, {"keltner", Rule::Scaled25}, {"supertrend", Rule::Scaled25},
    {"chandelier", Rule::Scaled25},
    {"bb", Rule::Scaled15}, {"bollinger", Rule::Scaled15}, {"vwap", Rule::Scaled15}, {"obv", Rule::Scaled15},
    {"mfi", Rule::Scaled15},
    {"ad", Rule::Fifteen}, {"accumulation", Rule::Fifteen},
    {"psar", Rule::Fifty}, {"parabolic", Rule::Fifty},
    {"macd", Rule::Macd}, {"stochastic", Rule::Stochastic}, {"chaikin", Rule::Chaikin},
    {"ichimoku", Rule::Ichimoku}, {"kst", Rule::Kst}, {"projection", Rule::Projection},
    {"bos", Rule::BreakOfStructure}, {"breakofstructure", Rule::BreakOfStructure},
    {"po3", Rule::PowerOfThree}, {"amd", Rule::PowerOfThree}, {"powerofthree", Rule::PowerOfThree},
};

// Every name above is ASCII, and the only character outside ASCII whose
// full lower-case mapping is ASCII is the Kelvin sign (to "k"); any other
// character is kept and can then match no name.
std::string lower_case(std::string_view s) {
  static constexpr std::string_view kKelvin = "\xE2\x84\xAA";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (s.substr(i, kKelvin.size()) == kKelvin) {
      out.push_back('k');
      // Skips the rest of the matched three-byte sequence; the loop's own ++i steps past the last
      // of them.
      i += kKelvin.size() - 1;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// A parameter beyond 32 bits saturates like every result.
u32 param(const json::Value* params, std::string_view key, u32 dflt) {
  const json::Value* v = params != nullptr ? params->find(key) : nullptr;
  // A null params, a missing key, a non-number, or a number that is negative or fractional all
  // give dflt.
  if (v == nullptr || !v->is_number() || !v->as_number().is_unsigned()) return dflt;
  // Values up to 2^64 - 1 are read whole and then clamped, so 5000000000 becomes 4294967295.
  return formula::saturate(v->as_number().u64());
}

}  // namespace

u32 calculate_indicator_warmup(std::string_view indicator_type, const json::Value* params) {
  using namespace formula;
  const auto p = [&](std::string_view key, u32 dflt) { return param(params, key, dflt); };
  // The period is read up front even for rules that ignore it, such as the fixed 15 and 50.
  const u32 period = p("period", 14);
  const std::string name = lower_case(indicator_type);
  // An unknown name keeps this rule, giving 2 x period.
  Rule rule = Rule::Double;
  for (const auto& entry : kNames)
    if (entry.name == name) rule = entry.rule;
  switch (rule) {
    case Rule::Triple: return times(3, period);
    case Rule::Double: return times(2, period);
    case Rule::Period: return period;
    case Rule::PeriodPlusOne: return plus(period, 1);
    case Rule::Williams: return plus(times(2, period), 1);
    case Rule::Scaled25: return scaled(2.5, period);
    case Rule::Scaled15: return scaled(1.5, period);
    case Rule::Fifteen: return 15;
    case Rule::Fifty: return 50;
    // The multi-period rules read their own keys only here, each with its usual default; MACD's
    // 12, 26, 9 give max(52, 30) = 52.
    case Rule::Macd: return macd(p("fastPeriod", 12), p("slowPeriod", 26), p("signalPeriod", 9));
    case Rule::Stochastic: return stochastic(p("kPeriod", 14), p("dPeriod", 3));
    case Rule::Chaikin: return chaikin(p("fastPeriod", 3), p("slowPeriod", 10));
    case Rule::Ichimoku: return ichimoku(p("short", 9), p("medium", 26), p("long", 52));
    case Rule::Kst:
      return kst(p("roc1", 10), p("roc2", 15), p("roc3", 20), p("roc4", 30), p("sma1", 10), p("sma2", 10),
                 p("sma3", 10), p("sma4", 15), p("signalPeriod", 9));
    case Rule::Projection: return projection(period, p("smooth", 3));
    case Rule::BreakOfStructure: return break_of_structure(p("lookaround", 2));
    case Rule::PowerOfThree: return power_of_three(p("accumulationPeriod", 20), p("manipulationBars", 5));
  }
  // Every enumerator returns inside the switch, so only a value outside them reaches this line; it
  // gives the same result as an unknown name.
  return times(2, period);
}

}  // namespace velmoric::strategies::warmup
