// Comparisons shared by the factor library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "factors/utils/rules.hpp"

namespace factor_test {

// One expected factor point; expect_points compares the symbol and date exactly and the value only
// to within a few ULPs.
struct Want {
  std::string symbol;
  double date, value;
};

// The ASSERT on size stops the test before any indexing, so a short result is never read past its
// end.
inline void expect_points(const velmoric::factors::Points& got, const std::vector<Want>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].symbol, want[i].symbol) << i;
    EXPECT_EQ(got[i].date, want[i].date) << i;
    EXPECT_DOUBLE_EQ(got[i].value, want[i].value) << i;
  }
}

}  // namespace factor_test
