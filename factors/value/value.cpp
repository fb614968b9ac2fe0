#include "factors/value/value.hpp"

#include "factors/value/ratios.hpp"

namespace velmoric::factors::value {

Points price_to_book(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "price_to_book")>(ratios).run(std::move(reports));
}

Points price_to_free_cash_flow(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "price_to_free_cash_flow")>(ratios).run(std::move(reports));
}

}  // namespace velmoric::factors::value
