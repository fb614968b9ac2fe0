// Reports matched with the market price at the time they became public: the
// close of the first bar at or after the filing date.
#pragma once

#include <optional>
#include <vector>

#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::utils {

using records::Bar;

// The closes of the bars, ascending by time; bars of equal time keep their
// input order, so the first of them is the one a report matches.
class MatchedCloses {
 public:
  explicit MatchedCloses(std::vector<Bar> bars);
  // The close of the first bar at or after `filing_date`, or nothing when
  // every bar is earlier.
  std::optional<double> at_or_after(double filing_date) const;

 private:
  struct TimedClose {
    double time, close;
  };
  std::vector<TimedClose> sorted_;
};

enum class CloseGuard : bool { None, Positive };

// One point per report, in input order, from the report's figure (nothing:
// no point, and no bar is looked for) and its matched close: the report's
// symbol and filing date with `value(figure, close)`. With the Positive guard
// a report whose matched close is 0 or below yields nothing; no later bar
// stands in.
template <rule::Expr Figure>
Points match_closes(std::vector<FundamentalPoint> reports, std::vector<Bar> bars, const Figure& figure,
                    CloseGuard guard, double (*value)(double figure, double close)) {
  const MatchedCloses closes(std::move(bars));
  Points out;
  for (const auto& r : reports) {
    const rule::Value f = figure.eval(r.data);
    if (!f) continue;
    const std::optional<double> close = closes.at_or_after(r.filing_date);
    if (!close || (guard == CloseGuard::Positive && !(*close > 0.0))) continue;
    out.push_back(FactorPoint{r.symbol, r.filing_date, value(*f, *close)});
  }
  return out;
}

}  // namespace velmoric::factors::utils
