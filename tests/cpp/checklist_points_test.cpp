/*
 * Exercises the fundamentals screen machinery with two local screens. One scores each record
 * alone, with weighted criteria behind an EPS gate. The other compares each record with the one
 * just before it in the list. Both read their threshold from CountConfig, which run_screen builds
 * from JSON text. flags_of turns a screen type and config text into one int8 flag per record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/records.hpp"
#include "strategies/fundamentals/quality_screens.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace {

namespace f = velmoric::strategies::fundamentals;
namespace json = velmoric::json;
namespace config = velmoric::config;
using velmoric::records::FundamentalPoint;

// A single optional threshold, declared through config::record so run_screen can fill it from
// JSON, with 2 given as the default.
struct CountConfig {
  std::optional<std::uint32_t> need;
  static constexpr auto spec() {
    return config::record<CountConfig>("CountConfig", "", config::field("need", &CountConfig::need, 2u));
  }
};

// Only EPS is set; every other field keeps its default.
FundamentalPoint with_eps(std::optional<double> eps) {
  FundamentalPoint p;
  p.data.eps = eps;
  return p;
}

// Points for a positive EPS (two) and for EPS above 10, counted only where an
// EPS is reported at all.
struct Weighted {
  using Record = FundamentalPoint;
  using Config = CountConfig;
  static constexpr std::string_view argument = "points";
  // Records without EPS score 0. positive and large dereference the EPS and so depend on this gate
  // holding first.
  static bool gate(const Record& r, const Config&) { return r.data.eps.has_value(); }
  static bool positive(const Record& r, const Config&) { return *r.data.eps > 0.0; }
  static bool large(const Record& r, const Config&) { return *r.data.eps > 10.0; }
  static bool always(const Record&, const Config&) { return true; }
  // positive carries weight 2 while the others count 1. EPS 1 scores 2 + 1 = 3, and EPS 11 scores
  // 2 + 1 + 1 = 4.
  static constexpr std::array criteria = {f::Criterion<Record, Config>{"positive", &positive, 2},
                                          f::Criterion<Record, Config>{"large", &large},
                                          f::Criterion<Record, Config>{"always", &always}};
  // Dereferences need, so the config must carry a value.
  static std::uint32_t min_met(const Config& c) { return *c.need; }
};

// Rises against the record just before in list order.
struct Rising {
  using Record = FundamentalPoint;
  using Subject = f::WithPrevious<Record>;
  using Config = CountConfig;
  static constexpr std::string_view argument = "points";
  // Fails on the first record and whenever either side lacks EPS.
  static bool rises(const Subject& s, const Config&) {
    return s.previous != nullptr && s.previous->data.eps && s.current.data.eps &&
           *s.current.data.eps > *s.previous->data.eps;
  }
  static constexpr std::array criteria = {f::Criterion<Subject, Config>{"rises", &rises}};
  static std::uint32_t min_met(const Config& c) { return *c.need; }
};

// The text must parse, since the result is dereferenced. A failed run is reported and then yields
// an empty vector.
std::vector<std::int8_t> flags_of(auto screen, const std::vector<FundamentalPoint>& reports, std::string_view cfg) {
  const json::Value v = *json::parse_text(cfg);
  auto r = f::run_screen<decltype(screen)>(reports, &v);
  EXPECT_TRUE(r) << cfg;
  return r ? *r : std::vector<std::int8_t>{};
}

TEST(ChecklistPoints, WeightsAndGateMakeTheCount) {
  static_assert(f::judges_alone<Weighted> && !f::looks_back<Weighted>);
  const std::vector<FundamentalPoint> reports = {with_eps(std::nullopt), with_eps(-1), with_eps(1), with_eps(11)};
  std::vector<std::uint32_t> points;
  for (const auto& r : reports) points.push_back(f::points<Weighted>(r, CountConfig{2u}));
  // The gated record scores 0, and EPS -1 scores only the 1 from always.
  EXPECT_EQ(points, (std::vector<std::uint32_t>{0, 1, 3, 4}));
  EXPECT_EQ(flags_of(Weighted{}, reports, R"({"need": 3})"), (std::vector<std::int8_t>{0, 0, 1, 1}));
  // need 0 passes every record, including the one the gate scored 0.
  EXPECT_EQ(flags_of(Weighted{}, reports, R"({"need": 0})"), (std::vector<std::int8_t>{1, 1, 1, 1}));
}

TEST(ChecklistPoints, PredecessorIsTheRecordJustBefore) {
  static_assert(f::looks_back<Rising> && !f::judges_alone<Rising> && f::looks_back<f::CccCheck>);
  const std::vector<FundamentalPoint> reports = {with_eps(5), with_eps(6), with_eps(std::nullopt), with_eps(7),
                                                 with_eps(8), with_eps(1)};
  // The predecessor is the list neighbour even when it lacks EPS. The 7 after the gap is therefore
  // not compared with 6 and gets 0, while 8 over 7 gets 1.
  EXPECT_EQ(flags_of(Rising{}, reports, R"({"need": 1})"), (std::vector<std::int8_t>{0, 1, 0, 0, 1, 0}));
  // A lone record has no predecessor, so it is flagged 0.
  EXPECT_EQ(flags_of(Rising{}, {with_eps(9)}, R"({"need": 1})"), (std::vector<std::int8_t>{0}));
}

}  // namespace
