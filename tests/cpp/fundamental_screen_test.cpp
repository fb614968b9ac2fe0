/*
 * Drives run_screen with a two-criterion checklist. It reads the JSON configuration into the
 * checklist's Config, filling absent or null fields from the spec defaults, then calls check, then
 * calls prepare once. It flags each record with 1 when the number of criteria the record meets
 * reaches min_met. Failures come back as messages, in the order empty input, configuration shape,
 * check. The file also covers ratio's divisor guards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/records.hpp"
#include "strategies/fundamentals/ratios.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace {

namespace f = velmoric::strategies::fundamentals;
namespace json = velmoric::json;
namespace config = velmoric::config;
using velmoric::records::FundamentalPoint;

// A checklist of the shape the report screens take: a count field, a
// threshold formed once per call, a check on the resolved record.
struct ToyConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_eps;
  std::optional<double> stress;
  // Field order fixes the positional array form, so [3, null, null] sets minCriteriaMet, and it is
  // also the order in which names are listed in the unknown-field error.
  static constexpr auto spec() {
    return config::record<ToyConfig>("ToyConfig", "", config::field("minCriteriaMet", &ToyConfig::min_criteria_met, 2u),
                                     config::field("minEps", &ToyConfig::min_eps, 1.0),
                                     config::field("stress", &ToyConfig::stress, 0.5));
  }
};

struct ToyContext {
  std::uint32_t need;
  double eps_floor;
};

struct ToyChecklist {
  using Record = FundamentalPoint;
  using Config = ToyConfig;
  static constexpr std::string_view argument = "points";
  static std::optional<std::string> check(const Config& c) {
    // The range is negated so that a NaN stress, which fails both comparisons, is rejected as
    // well.
    if (!(*c.stress >= 0.0 && *c.stress < 1.0)) return "stress must lie in [0, 1)";
    return std::nullopt;
  }
  // With the defaults the floor is 1.0 * (1 - 0.5) = 0.5, so an eps of 0.6 passes and 0.4 fails.
  static ToyContext prepare(const Config& c) { return {*c.min_criteria_met, *c.min_eps * (1.0 - *c.stress)}; }
  static bool eps_met(const Record& r, const ToyContext& c) { return r.data.eps && *r.data.eps > c.eps_floor; }
  static bool margin_met(const Record& r, const ToyContext&) {
    // Positive rejects zero or negative revenue, so report(0.6, 2, -10) misses this criterion,
    // while 2 / 10 = 0.2 meets it.
    auto m = f::ratio(r.data.net_income, r.data.revenue, f::Divisor::Positive);
    return m && *m > 0.1;
  }
  static constexpr std::array criteria = {f::Criterion<Record, ToyContext>{"eps", &eps_met},
                                          f::Criterion<Record, ToyContext>{"margin", &margin_met}};
  // A record is flagged when its count is at least this value, which is why a need of 0 flags
  // every report.
  static std::uint32_t min_met(const ToyContext& c) { return c.need; }
};

FundamentalPoint report(std::optional<double> eps, std::optional<double> income, std::optional<double> revenue) {
  FundamentalPoint p;
  p.data.eps = eps;
  p.data.net_income = income;
  p.data.revenue = revenue;
  return p;
}

json::Value parsed(std::string_view text) { return *json::parse_text(text); }

TEST(FundamentalScreen, CountsCriteriaUnderThePreparedConfiguration) {
  const std::vector<FundamentalPoint> reports = {report(0.6, 2, 10), report(0.6, 2, -10), report(0.4, std::nullopt, 10),
                                                 report(std::nullopt, 1, 0)};
  struct Case {
    const char* config;
    std::vector<std::int8_t> flags;
  };
  // With stress 0 the eps floor rises to 1.0, so only the first report still meets one criterion,
  // on margin alone.
  for (const Case& c : {Case{"null", {1, 0, 0, 0}}, Case{R"({"minCriteriaMet": 1})", {1, 1, 0, 0}},
                        Case{R"({"minCriteriaMet": 0})", {1, 1, 1, 1}}, Case{"[3, null, null]", {0, 0, 0, 0}},
                        Case{R"({"minCriteriaMet": 1, "stress": 0.0})", {1, 0, 0, 0}}}) {
    const json::Value v = parsed(c.config);
    // A JSON null is passed as no configuration at all, which takes every default.
    auto r = f::run_screen<ToyChecklist>(reports, v.is_null() ? nullptr : &v);
    ASSERT_TRUE(r) << c.config << ": " << r.error();
    EXPECT_EQ(*r, c.flags) << c.config;
  }
}

TEST(FundamentalScreen, ReportsTheFirstFailureInRoadOrder) {
  const std::vector<FundamentalPoint> one = {report(1, 1, 1)};
  struct Case {
    bool empty;
    const char* config;
    std::string message;
  };
  for (const Case& c : {
           Case{true, R"({"bogus": 1})", "points must not be empty"},
           Case{false, R"({"stress": 2, "bogus": 1})", "invalid config: unknown field `bogus`, expected one of "
                                                        "`minCriteriaMet`, `minEps`, `stress`"},
           Case{false, R"({"stress": 1.0})", "stress must lie in [0, 1)"},
           Case{false, "[null, null, -0.5]", "stress must lie in [0, 1)"},
           Case{false, "[1]", "invalid config: invalid length 1, expected struct ToyConfig with 3 elements"},
       }) {
    const json::Value v = parsed(c.config);
    // An empty span is reported even over an unknown field, and an unknown field is reported over
    // a stress that check would reject.
    auto r = f::run_screen<ToyChecklist>(c.empty ? std::span<const FundamentalPoint>{} : one, &v);
    ASSERT_FALSE(r) << c.config;
    EXPECT_EQ(r.error(), c.message);
  }
}

TEST(FundamentalScreen, RatioGuardsItsDivisor) {
  using f::Divisor;
  // Positive accepts either numerator sign but only a divisor above zero, NonZero also takes a
  // negative divisor, and a missing operand gives nothing under either.
  EXPECT_EQ(f::ratio(3.0, 2.0, Divisor::Positive), 1.5);
  EXPECT_EQ(f::ratio(-3.0, 2.0, Divisor::Positive), -1.5);
  EXPECT_EQ(f::ratio(3.0, -2.0, Divisor::Positive), std::nullopt);
  EXPECT_EQ(f::ratio(3.0, 0.0, Divisor::Positive), std::nullopt);
  EXPECT_EQ(f::ratio(3.0, -2.0, Divisor::NonZero), -1.5);
  EXPECT_EQ(f::ratio(3.0, 0.0, Divisor::NonZero), std::nullopt);
  EXPECT_EQ(f::ratio(std::nullopt, 2.0, Divisor::NonZero), std::nullopt);
  EXPECT_EQ(f::ratio(3.0, std::nullopt, Divisor::NonZero), std::nullopt);
}

}  // namespace
