/*
 * Pins the fundamental strategy tables: strategy_metadata and strategy_defaults return a JSON
 * record for a known strategy key and nothing for any other name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "strategies/fundamentals/metadata.hpp"

namespace velmoric::strategies::fundamentals {
namespace {

// The records compared as text keep both the key order and the number kinds
// (an unsigned 3 writes as "3", a float as "3.0").
std::string text_of(const std::optional<json::Value>& v) { return v ? json::to_text(*v) : "<none>"; }

TEST(FundamentalMetadata, RecordsAsText) {
  EXPECT_EQ(text_of(strategy_metadata("altman_z_score_strategy")),
            R"({"category":"fundamental","default_timeframes":["1d","1w"],)"
            R"("description":"Invests in companies with low bankruptcy risk","id":"altman-z-score",)"
            R"("name":"Altman Z-Score Bankruptcy Prediction"})");
  // Keys print alphabetically at every level, and these bounds are whole numbers written without a
  // fraction, unlike the float bounds of the next record.
  EXPECT_EQ(text_of(strategy_defaults("solvency_strategy")),
            R"({"optimization_bounds":[{"max":1,"min":0,"param_name":"maxDebtToAssets","step":0.05},)"
            R"({"max":10,"min":1,"param_name":"minInterestCoverage","step":0.5}],)"
            R"("params":{"maxDebtToAssets":0.5,"minInterestCoverage":3}})");
  EXPECT_EQ(text_of(strategy_defaults("event_driven_strategy")),
            R"({"optimization_bounds":[{"max":0.95,"min":0.3,"param_name":"oddsThreshold","step":0.05},)"
            R"({"max":100.0,"min":5.0,"param_name":"smaPeriod","step":5.0}],)"
            R"("params":{"oddsThreshold":0.7,"smaPeriod":20}})");
  // A strategy with no tuning bounds still carries an empty bounds array beside its params.
  EXPECT_EQ(text_of(strategy_defaults("value_strategy")),
            R"({"optimization_bounds":[],"params":{"enableTimeBasedExit":true,"maxHoldBars":60,"peThreshold":15}})");
}

TEST(FundamentalMetadata, NamesMatchByteForByte) {
  // Empty, upper-cased, space-padded, suffixed and otherwise spelled names all miss in both
  // tables.
  for (std::string_view name : {"", "PEG_STRATEGY", "peg_strategy ", "peg_strategy_defaults", "peg-ratio-analysis",
                                "rsi"}) {
    EXPECT_FALSE(strategy_metadata(name)) << name;
    EXPECT_FALSE(strategy_defaults(name)) << name;
  }
  using namespace std::string_view_literals;
  // This view holds thirteen bytes, the last one a NUL, so a lookup that matches on the whole
  // length rejects it, while the plain key on the next line is found.
  EXPECT_FALSE(strategy_metadata("peg_strategy\0"sv));
  EXPECT_TRUE(strategy_metadata("peg_strategy"));
}

}  // namespace
}  // namespace velmoric::strategies::fundamentals
