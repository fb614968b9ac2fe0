/*
 * Computes price to AFFO by matching each report's positive AFFO per share to a close through
 * utils::match_closes.
 */
#include "factors/reit/reit.hpp"

#include "factors/utils/prices.hpp"

namespace velmoric::factors::reit {

Points price_to_affo(std::vector<FundamentalPoint> reports, std::vector<records::Bar> bars) {
  // Both AFFO and close must be positive, so the ratio is positive; e.g. close 50 over AFFO 2.5
  // gives 20.
  return utils::match_closes(std::move(reports), std::move(bars), rule::positive(rule::fig(&rule::D::affo_per_share)),
                             utils::CloseGuard::Positive, [](double affo, double close) { return close / affo; });
}

}  // namespace velmoric::factors::reit
