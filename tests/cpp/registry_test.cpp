/*
 * Tests the factor, indicator and strategy registries and the JSON views that the query functions
 * build from them. Small helpers parse JSON text and pull out keys, ids and strings.
 * `expect_schema_shape` checks every non-empty params schema against one compact layout. The
 * factor and indicator tests read the module's tables directly. The strategy tests build a private
 * `RegistrationList` from `kLocal` for each test, so duplicates and overrides can be checked
 * without touching the process-wide list. Walks and category queries yield records in a fixed
 * order, while registry objects come back keyed by id in sorted order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/factor_registry.hpp"
#include "strategies/registry/indicator_registry.hpp"
#include "strategies/registry/queries.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {
namespace {

// Uses `EXPECT` rather than `ASSERT` because gtest's `ASSERT` macros only work in void functions.
// On a parse failure the test is marked failed and a default `Value` is returned, so the caller
// keeps running.
json::Value parse(std::string_view text) {
  auto v = json::parse_text(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

// Precondition: `v` is an object. Keys come out in the object's iteration order, which the tests
// rely on being sorted, whatever order the source text used.
std::vector<std::string> keys(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& [k, _] : v.as_object()) out.push_back(k);
  return out;
}

// A non-array gives an empty vector, so a wrong query result shows up as a size mismatch. Each
// element is expected to carry a string `"id"`.
std::vector<std::string> ids_of(const json::Value& items) {
  std::vector<std::string> out;
  if (!items.is_array()) return out;
  for (const auto& item : items.as_array()) out.push_back(item.find("id")->as_string());
  return out;
}

// Precondition: `v` is an array whose elements are all strings.
std::vector<std::string> strings(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& s : v.as_array()) out.push_back(s.as_string());
  return out;
}

// A schema text is compact JSON: "type" "object" first, then one entry per
// property, each carrying a type and a default.
void expect_schema_shape(std::string_view id, std::string_view text) {
  // Tags every failure below with the record id, since this helper runs once per schema in a loop.
  SCOPED_TRACE(std::string(id));
  EXPECT_TRUE(text.starts_with(R"({"type":"object","properties":{)"));
  // These three checks together require compact output: no line breaks or tabs, and no space after
  // a colon or a comma between entries.
  EXPECT_EQ(text.find_first_of("\n\t"), std::string_view::npos);
  EXPECT_EQ(text.find("\": "), std::string_view::npos);
  EXPECT_EQ(text.find(", \""), std::string_view::npos);
  const json::Value v = parse(text);
  ASSERT_TRUE(v.is_object());
  // The text lists `"type"` first, yet the keys come back as `"properties"`, `"type"`. This shows
  // the parsed object orders keys by name, not by position in the text.
  EXPECT_EQ(keys(v), (std::vector<std::string>{"properties", "type"}));
  const json::Value* props = v.find("properties");
  ASSERT_TRUE(props && props->is_object());
  // Every schema has between 1 and 9 properties, inclusive.
  EXPECT_GE(props->as_object().size(), 1u);
  EXPECT_LE(props->as_object().size(), 9u);
  // Built once, on the first call, and shared by later calls.
  static const std::set<std::string> kTypes{"integer", "number", "boolean", "string"};
  for (const auto& [key, p] : props->as_object()) {
    ASSERT_TRUE(p.find("type") && p.find("default")) << key;
    EXPECT_TRUE(kTypes.contains(p.find("type")->as_string())) << key;
  }
}

// ---------------------------------------------------------------- lists

TEST(RegistryLists, FactorTableHoldsItsSeventyTwoRecords) {
  const auto records = list_factor_metadata();
  ASSERT_EQ(records.size(), 72u);
  std::set<std::string_view> ids, priced;
  std::size_t with_schema = 0;
  for (const FactorMetadata* f : records) {
    ids.insert(f->id);
    EXPECT_EQ(f->kind, "factor");
    EXPECT_FALSE(f->name.empty() || f->description.empty()) << f->id;
    if (f->needs_prices) priced.insert(f->id);
    if (!f->params_schema.empty()) {
      ++with_schema;
      expect_schema_shape(f->id, f->params_schema);
    }
  }
  EXPECT_EQ(ids.size(), 72u);
  // Only 8 of the 72 factors carry a params schema. The other 64 have an empty string and skip the
  // shape check.
  EXPECT_EQ(with_schema, 8u);
  EXPECT_EQ(priced, (std::set<std::string_view>{"price_to_earnings", "dividend_yield", "margin_of_safety",
                                                "price_to_affo", "analyst_target_upside"}));
  // The walk meets the last registered record first.
  EXPECT_EQ(records.front()->id, "odds_momentum");
  // The first registered factor comes out last in the walk.
  EXPECT_EQ(records.back()->id, "price_to_earnings");
}

// The same table checks as for factors, plus a check that ties each alias record to the record it
// names.
TEST(RegistryLists, IndicatorTableHoldsItsRecordsAndAliasesMatchTheirTargets) {
  const auto records = list_indicator_metadata();
  ASSERT_EQ(records.size(), 177u);
  std::set<std::string_view> ids;
  std::size_t empty_schemas = 0, aliases = 0;
  for (const IndicatorMetadata* r : records) {
    ids.insert(r->id);
    EXPECT_EQ(r->kind, "indicator");
    EXPECT_FALSE(r->name.empty() || r->description.empty()) << r->id;
    if (r->params_schema.empty()) ++empty_schemas;
    else expect_schema_shape(r->id, r->params_schema);
  }
  EXPECT_EQ(ids.size(), 177u);
  // 23 of the 177 indicators have no schema; the other 154 must pass `expect_schema_shape`.
  EXPECT_EQ(empty_schemas, 23u);
  EXPECT_EQ(records.front()->id, "value_when");
  EXPECT_EQ(records.back()->id, "awesome_oscillator");

  // Every alias stands for a record of its category with the same schema.
  constexpr std::string_view kAlias = "Alias for ";
  for (const IndicatorMetadata* a : records) {
    if (!a->description.starts_with(kAlias)) continue;
    ++aliases;
    // `kAlias` is 10 characters long, so a description of `"Alias for RSI"` yields the target
    // `"RSI"`. That target is compared with record names, not ids.
    const std::string_view target = a->description.substr(kAlias.size());
    bool found = false;
    // Skips the alias itself and any other alias. If several records share the target name, each
    // match is checked, and at least one match is required.
    for (const IndicatorMetadata* t : records)
      if (t != a && t->name == target && !t->description.starts_with(kAlias)) {
        found = true;
        EXPECT_EQ(t->category, a->category) << a->id;
        EXPECT_EQ(t->params_schema, a->params_schema) << a->id;
      }
    EXPECT_TRUE(found) << a->id;
  }
  // 32 of the 177 records are aliases.
  EXPECT_EQ(aliases, 32u);
}

TEST(RegistryLists, QuotedRecordsAreWordForWord) {
  // Walks the whole list and keeps the last match in walk order. It returns `nullptr` when no
  // record has the id.
  auto find = [](std::string_view id) {
    const IndicatorMetadata* hit = nullptr;
    indicator_metadata_list().walk([&](const IndicatorMetadata& r) {
      if (r.id == id) hit = &r;
    });
    return hit;
  };
  struct Row {
    std::string_view id, name, description, schema;
  };
  // Schemas are compared byte for byte, so the stored text keeps its own property order. For
  // example, `rsi` places `"description"` between `"type"` and `"default"`.
  const Row rows[] = {
      {"awesome_oscillator", "Awesome Oscillator",
       "Measures market momentum by comparing SMA of median price over two periods",
       R"({"type":"object","properties":{"fastPeriod":{"type":"integer","default":5},"slowPeriod":{"type":"integer","default":34}}})"},
      {"rsi", "RSI", "Relative Strength Index",
       R"({"type":"object","properties":{"period":{"type":"integer","description":"Lookback period for RSI calculation","default":14}}})"},
      {"alma", "ALMA", "Arnaud Legoux Moving Average",
       R"({"type":"object","properties":{"period":{"type":"integer","default":9},"offset":{"type":"number","default":0.85},"sigma":{"type":"number","default":6}}})"},
      {"break_of_structure", "Break of Structure",
       "BOS/CHoCH: close crosses last swing high/low (horizontal) or extrapolated trendline through last N swings "
       "(trendline/either); returns 1/-1 BOS, 2/-2 CHoCH",
       R"({"type":"object","properties":{"lookaround":{"type":"integer","default":2},"mode":{"type":"string","default":"horizontal"},"trendlinePoints":{"type":"integer","default":3}}})"},
  };
  for (const Row& row : rows) {
    const IndicatorMetadata* r = find(row.id);
    ASSERT_NE(r, nullptr) << row.id;
    EXPECT_EQ(r->name, row.name);
    EXPECT_EQ(r->description, row.description);
    EXPECT_EQ(r->params_schema, row.schema);
  }

  const std::string_view cagr =
      R"({"type":"object","properties":{"period":{"type":"integer","description":"Number of periods for CAGR calculation","default":5}}})";
  // Counting the matches makes the test fail if either CAGR factor is missing, since the walk body
  // alone would then check nothing.
  int seen = 0;
  factor_metadata_list().walk([&](const FactorMetadata& f) {
    if (f.id == "revenue_growth_cagr" || f.id == "eps_growth_cagr") {
      ++seen;
      EXPECT_EQ(f.params_schema, cagr) << f.id;
    }
    if (f.id == "historical_volatility_vs_beta") {
      EXPECT_EQ(f.description, "Placeholder \u2014 requires price data not available in current data");
    }
  });
  EXPECT_EQ(seen, 2);
}

// ---------------------------------------------------------------- factor queries

TEST(RegistryFactorQueries, ItemsCarryExactlyTheirFiveKeys) {
  // A factor item holds exactly `category`, `description`, `id`, `name` and `needs_prices`. It
  // never includes the params schema.
  const auto item = get_factor_by_id("price_to_earnings");
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(*item, parse(R"({"category":"value","description":"Price-to-Earnings (P/E) ratio",)"
                         R"("id":"price_to_earnings","name":"Price to Earnings","needs_prices":true})"));
  EXPECT_EQ(keys(*item), (std::vector<std::string>{"category", "description", "id", "name", "needs_prices"}));
  // `needs_prices` is a real boolean even when false; the key is not simply left out.
  EXPECT_EQ(get_factor_by_id("book_value_per_share")->find("needs_prices")->as_bool(), false);

  // Lookup is exact: a capital letter, a leading or trailing space, or an empty id all miss, and
  // each miss answers with an empty optional.
  for (std::string_view miss : {"Price_to_earnings", " price_to_earnings", "price_to_earnings ", ""})
    EXPECT_FALSE(get_factor_by_id(miss).has_value()) << '"' << miss << '"';
}

// The registry nests every item under `"factors"`, keyed by its id. The map orders ids
// alphabetically, unlike the reverse registration order of the walk.
TEST(RegistryFactorQueries, RegistryIsKeyedById) {
  const json::Value reg = get_factor_registry();
  EXPECT_EQ(keys(reg), std::vector<std::string>{"factors"});
  const json::Value& factors = *reg.find("factors");
  ASSERT_EQ(factors.as_object().size(), 72u);
  EXPECT_EQ(factors.as_object().begin()->first, "active_address_growth");
  EXPECT_EQ(factors.as_object().rbegin()->first, "working_capital_turnover");
  for (const auto& [id, item] : factors.as_object()) {
    EXPECT_EQ(item.find("id")->as_string(), id);
    EXPECT_EQ(item.as_object().size(), 5u) << id;
    EXPECT_TRUE(item.find("needs_prices")->is_bool()) << id;
  }
}

// Category queries return arrays in reverse registration order. A category is matched exactly, so
// `"Value"` and `""` give empty arrays, not errors.
TEST(RegistryFactorQueries, CategoriesListInReverseRegistrationOrder) {
  struct Case {
    std::string_view category;
    std::size_t count;
    std::string_view first, last;
  };
  const Case cases[] = {
      {"value", 20, "price_to_earnings_ratio", "price_to_earnings"},
      {"quality", 16, "ebitdar", "return_on_equity"},
      {"growth", 14, "share_count_growth", "revenue_growth_yo_y"},
      {"event", 1, "earnings_surprise", "earnings_surprise"},
      {"prediction", 2, "odds_momentum", "prediction_market_odds"},
      {"Value", 0, "", ""},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category));
    const json::Value items = get_factors_by_category(c.category);
    ASSERT_TRUE(items.is_array());
    const auto ids = ids_of(items);
    ASSERT_EQ(ids.size(), c.count);
    // An empty result has no front or back to compare, so those checks are skipped.
    if (c.count == 0) continue;
    EXPECT_EQ(ids.front(), c.first);
    EXPECT_EQ(ids.back(), c.last);
  }
  // Within `"value"` the order is fixed as well as the ends: the first three ids are listed here.
  const auto value = ids_of(get_factors_by_category("value"));
  EXPECT_EQ(std::vector<std::string>(value.begin(), value.begin() + 3),
            (std::vector<std::string>{"price_to_earnings_ratio", "price_to_book_ratio", "book_value_per_share"}));

  // Category names are sorted and unique, even though factors of one category are spread through
  // the table.
  EXPECT_EQ(strings(get_all_factor_categories()),
            (std::vector<std::string>{"composite", "event", "expectations", "growth", "onchain", "prediction",
                                      "quality", "reit", "shareholder", "solvency", "value"}));
}

// ---------------------------------------------------------------- indicator queries

TEST(RegistryIndicatorQueries, ItemsCarryExactlyTheirFourKeys) {
  // Indicator items have four keys: no `needs_prices` and no params schema.
  const auto rsi = get_indicator_by_id("rsi");
  ASSERT_TRUE(rsi.has_value());
  EXPECT_EQ(*rsi, parse(R"({"category":"momentum","description":"Relative Strength Index","id":"rsi","name":"RSI"})"));
  EXPECT_EQ(keys(*rsi), (std::vector<std::string>{"category", "description", "id", "name"}));
  EXPECT_FALSE(get_indicator_by_id("RSI").has_value());
  // Known by id although no function of that name exists.
  EXPECT_TRUE(get_indicator_by_id("hammer").has_value());

  const json::Value reg = get_indicator_registry();
  EXPECT_EQ(keys(reg), std::vector<std::string>{"indicators"});
  const auto& all = reg.find("indicators")->as_object();
  ASSERT_EQ(all.size(), 177u);
  // Registry ids are sorted, so `"ab"` comes first and `"zs"` last among the 177.
  EXPECT_EQ(all.begin()->first, "ab");
  EXPECT_EQ(all.rbegin()->first, "zs");
  for (const auto& [id, item] : all) {
    EXPECT_EQ(item.find("id")->as_string(), id);
    EXPECT_EQ(keys(item), (std::vector<std::string>{"category", "description", "id", "name"})) << id;
  }
}

TEST(RegistryIndicatorQueries, CategoriesListInReverseRegistrationOrder) {
  EXPECT_EQ(ids_of(get_indicators_by_category("market")),
            (std::vector<std::string>{"mcclellan_oscillator", "advance_decline_line"}));
  // Category matching is case-sensitive; a miss gives an empty array.
  const json::Value none = get_indicators_by_category("Market");
  ASSERT_TRUE(none.is_array());
  EXPECT_TRUE(none.as_array().empty());

  struct Case {
    std::string_view category;
    std::size_t count;
    std::vector<std::string> head, tail;
  };
  // Each case gives the first and last few ids. Only `momentum` checks three ids at the head.
  const Case cases[] = {
      {"momentum", 21, {"rmo", "revin_momentum_oscillator", "williams_r"}, {"chaikin_oscillator", "awesome_oscillator"}},
      {"patterns", 52, {"abandoned_baby"}, {"bullish_engulfing"}},
      {"trend", 39, {"wma"}, {"absolute_price_oscillator"}},
      {"volatility", 34, {"rwp"}, {"ab"}},
      {"volume", 22, {"volume_weighted_average_price"}, {"accumulation_distribution"}},
      {"shared", 7, {"value_when"}, {"cointegration"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category));
    const auto ids = ids_of(get_indicators_by_category(c.category));
    // The count check comes first, so the head and tail slices below never reach past the vector.
    ASSERT_EQ(ids.size(), c.count);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + c.head.size()), c.head);
    EXPECT_EQ(std::vector<std::string>(ids.end() - c.tail.size(), ids.end()), c.tail);
  }

  EXPECT_EQ(strings(get_all_indicator_categories()),
            (std::vector<std::string>{"market", "momentum", "patterns", "shared", "trend", "volatility", "volume"}));
}

// Each query also takes an explicit list. A default-constructed list holds nothing, and every
// query answers with an empty object, an empty array or an empty optional instead of failing.
TEST(RegistryIndicatorQueries, EmptyListsAnswerAsEmptyRegistries) {
  const FactorList factors;
  const IndicatorList indicators;
  EXPECT_EQ(get_factor_registry(factors), parse(R"({"factors":{}})"));
  EXPECT_EQ(get_indicator_registry(indicators), parse(R"({"indicators":{}})"));
  EXPECT_FALSE(get_factor_by_id("price_to_earnings", factors).has_value());
  EXPECT_FALSE(get_indicator_by_id("rsi", indicators).has_value());
  const json::Value empty{json::Array{}};
  EXPECT_EQ(get_factors_by_category("value", factors), empty);
  EXPECT_EQ(get_indicators_by_category("momentum", indicators), empty);
  EXPECT_EQ(get_all_factor_categories(factors), empty);
  EXPECT_EQ(get_all_indicator_categories(indicators), empty);
  EXPECT_TRUE(list_factor_metadata(factors).empty());
  EXPECT_TRUE(list_indicator_metadata(indicators).empty());
}

// ---------------------------------------------------------------- strategy queries

StrategyResult<Signals> no_run(const StrategyInput&, std::optional<json::Value>) { return Signals{}; }
// Defaults pair an `optimization_bounds` array with a `params` object. `period_defaults` bounds
// `period` from 5 to 30 in steps of 1 and sets its default to 14.
json::Value empty_defaults() { return parse(R"({"optimization_bounds":[],"params":{}})"); }
json::Value period_defaults() {
  return parse(R"({"optimization_bounds":[{"max":30,"min":5,"param_name":"period","step":1}],"params":{"period":14}})");
}
// Returns a function-local static, so the reference stays valid after each call.
const std::string& no_schema() {
  static const std::string s;
  return s;
}

// Kept at namespace scope so the timeframe arrays last as long as `kLocal`, which is built from
// them. `"4h"` appears in both.
constexpr std::array<std::string_view, 3> kIntraday{"15m", "1h", "4h"};
constexpr std::array<std::string_view, 2> kDaily{"4h", "1d"};

// Test-local registrations on a list of their own, so the process-wide list
// stays as the module builds it.
const StrategyRegistration kLocal[] = {
    {"zeta", "Zeta", "trend", kDaily, "first zeta", no_run, period_defaults, no_schema},
    {"alpha", "Alpha", "momentum", kIntraday, "alpha", no_run, empty_defaults, no_schema},
    {"macd_rsi_momentum", "Placeholder", "misc", kDaily, "replaced by its override", no_run, empty_defaults, no_schema},
    {"beta", "Beta", "momentum", kIntraday, "beta", no_run, empty_defaults, no_schema},
    {"zeta", "Zeta", "trend", kDaily, "second zeta", no_run, empty_defaults, no_schema},
};

// Holds one node per `kLocal` entry next to the list they are linked into, so both share one
// lifetime. Each test builds its own instance, so no registration state is shared between tests.
struct LocalStrategies {
  RegistrationList<StrategyRegistration> list;
  std::array<RegistrationList<StrategyRegistration>::Node, std::size(kLocal)> nodes;
  LocalStrategies() { submit_in_order(list, kLocal, nodes); }
};

TEST(RegistryStrategyQueries, RegistryKeysDefinitionsById) {
  LocalStrategies local;
  // Five local registrations give four ids: `zeta` is registered twice and is listed once.
  const json::Value reg = get_strategy_registry(local.list);
  EXPECT_EQ(keys(reg), std::vector<std::string>{"strategies"});
  const json::Value& all = *reg.find("strategies");
  // An override replaces a registered entry and never adds one.
  EXPECT_EQ(keys(all), (std::vector<std::string>{"alpha", "beta", "macd_rsi_momentum", "zeta"}));
  EXPECT_EQ(all.find("alpha")->as_object(),
            parse(R"({"category":"momentum","default_timeframes":["15m","1h","4h"],"description":"alpha",)"
                  R"("id":"alpha","name":"Alpha"})")
                .as_object());
  EXPECT_EQ(keys(*all.find("alpha")),
            (std::vector<std::string>{"category", "default_timeframes", "description", "id", "name"}));
  // The local entry registered `macd_rsi_momentum` as `"Placeholder"` in `"misc"` with `kDaily`.
  // The registry instead shows the override's name, category, description and timeframes.
  EXPECT_EQ(*all.find("macd_rsi_momentum"),
            parse(R"({"category":"composite","default_timeframes":["15m","1h","4h"],)"
                  R"("description":"MACD + RSI momentum confirmation","id":"macd_rsi_momentum",)"
                  R"("name":"MACD + RSI Momentum"})"));
  // An id registered twice is represented by its earliest registration.
  EXPECT_EQ(all.find("zeta")->find("description")->as_string(), "first zeta");
}

TEST(RegistryStrategyQueries, LookupsAndCategories) {
  LocalStrategies local;
  EXPECT_EQ(get_strategy_by_id("beta", local.list)->find("name")->as_string(), "Beta");
  // Lookup by id is case-sensitive.
  EXPECT_FALSE(get_strategy_by_id("Beta", local.list).has_value());
  // An id from the module's own list is unknown to a list that does not register it.
  EXPECT_FALSE(get_strategy_by_id("percent_rank_ranking", local.list).has_value());

  // `alpha` comes before `beta`, matching their order in `kLocal`.
  EXPECT_EQ(ids_of(get_strategies_by_category("momentum", local.list)), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(ids_of(get_strategies_by_category("composite", local.list)),
            std::vector<std::string>{"macd_rsi_momentum"});
  // `"misc"` is empty because the override moved `macd_rsi_momentum` to `"composite"`.
  EXPECT_EQ(get_strategies_by_category("misc", local.list), json::Value(json::Array{}));
  // Categories are sorted and unique; `"misc"` is absent for the same reason.
  EXPECT_EQ(strings(get_all_categories(local.list)), (std::vector<std::string>{"composite", "momentum", "trend"}));
}

TEST(RegistryStrategyQueries, DefaultsComeFromEachRegistrationUntouchedByOverrides) {
  LocalStrategies local;
  // Defaults are an object keyed by id, with one entry per distinct id.
  const json::Value defaults = get_strategy_defaults(local.list);
  EXPECT_EQ(keys(defaults), (std::vector<std::string>{"alpha", "beta", "macd_rsi_momentum", "zeta"}));
  EXPECT_EQ(*defaults.find("alpha"), empty_defaults());
  // Like the registry, the earliest registration of an id decides.
  EXPECT_EQ(*defaults.find("zeta"), period_defaults());
}

// A const, default-constructed list gives empty answers of the same shapes as the registry views.
TEST(RegistryStrategyQueries, EmptyListAnswersAsEmptyRegistry) {
  const RegistrationList<StrategyRegistration> none;
  EXPECT_EQ(get_strategy_registry(none), parse(R"({"strategies":{}})"));
  EXPECT_FALSE(get_strategy_by_id("buy_and_hold", none).has_value());
  EXPECT_EQ(get_strategies_by_category("special", none), json::Value(json::Array{}));
  EXPECT_EQ(get_all_categories(none), json::Value(json::Array{}));
  EXPECT_EQ(get_strategy_defaults(none), json::Value(json::Object{}));
}

TEST(RegistryStrategyQueries, ModuleListDescribesItsRegistrations) {
  // Compares the optional returned by the lookup directly with a parsed value, so a missing id
  // fails this check.
  EXPECT_EQ(get_strategy_by_id("buy_and_hold"),
            parse(R"({"category":"special","default_timeframes":["1d","1w","1M"],)"
                  R"("description":"Buy on first bar and hold position forever","id":"buy_and_hold",)"
                  R"("name":"Buy and Hold"})"));
  EXPECT_EQ(ids_of(get_strategies_by_category("special")), std::vector<std::string>{"buy_and_hold"});
  EXPECT_EQ(*get_strategy_defaults().find("buy_and_hold"), empty_defaults());

  const json::Value reg = get_strategy_registry();
  const auto& all = reg.find("strategies")->as_object();
  std::set<std::string_view> registered;
  // Every registration in the module list has kind `"signal"`.
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    registered.insert(r.id);
    EXPECT_EQ(r.kind, "signal") << r.id;
  });
  // The registry has exactly one entry per distinct registered id.
  EXPECT_EQ(all.size(), registered.size());
  EXPECT_EQ(registered.size(), 112u);  // every family's OBJECT library kept its registrars
  for (const auto& [id, def] : all) EXPECT_EQ(def.find("id")->as_string(), id);
  const auto categories = strings(get_all_categories());
  // These two checks together require the category list to be strictly increasing: sorted with no
  // repeats.
  EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
  EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()).size(), categories.size());
}

// ---------------------------------------------------------------- errors

TEST(RegistryStrategyError, DisplayTextsCarryTheirPrefix) {
  struct Case {
    StrategyError error;
    std::string_view text;
  };
  const Case cases[] = {
      {indicators::IndicatorError::invalid_period(0), "Period must be greater than 0, got 0"},
      {StrategyError::validation("Input arrays cannot be empty"), "Validation error: Input arrays cannot be empty"},
      {StrategyError::insufficient_data("Insufficient data for RSI strategy"),
       "Insufficient data: Insufficient data for RSI strategy"},
      {StrategyError::volumes_required("x"), "Volumes required: x"},
      {StrategyError::config("Invalid config for RSIConfig: bad"), "Config error: Invalid config for RSIConfig: bad"},
      {StrategyError::not_found("nope"), "Strategy not found: nope"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

}  // namespace
}  // namespace velmoric::strategies
