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
// stands in. Judged points (`P` JudgedPoint) also keep a matched report whose
// figure has a base of 0 or below.
template <class P = FactorPoint, rule::Expr Figure>
std::vector<P> match_closes(std::vector<FundamentalPoint> reports, std::vector<Bar> bars, const Figure& figure,
                            CloseGuard guard, double (*value)(double figure, double close)) {
  const MatchedCloses closes(std::move(bars));
  std::vector<P> out;
  for (const auto& r : reports) {
    typename Gather<P>::Note note;
    const rule::Value f = rule::eval_noting(figure, r.data, note);
    if (!Gather<P>::keeps(f, note)) continue;
    const std::optional<double> close = closes.at_or_after(r.filing_date);
    if (!close || (guard == CloseGuard::Positive && !(*close > 0.0))) continue;
    const rule::Value v = f ? rule::Value(value(*f, *close)) : std::nullopt;
    out.push_back(Gather<P>::point(r, r.filing_date, v, note));
  }
  return out;
}

}  // namespace velmoric::factors::utils
