// The soak's histogram against the sorted list it stands in for.
#include "bot/histogram.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace bot {
namespace {

double sorted_percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

TEST(HistogramTest, PercentilesLieWithinOneBinOfTheSortedList) {
  const std::vector<double> frames = {0, 3, 1, 1, 0, 7, 2, 0, 12, 1};
  const std::vector<double> millis = {1.234, 0.5, 3.75, 0.51, 2.2, 9.99, 0.049, 1.1};
  struct Case {
    const std::vector<double>* values;
    double width;
    std::size_t bins;
  };
  // Whole numbers in bins of 1 are exact; the narrow table pushes the large values past its end.
  for (const Case& c : {Case{&frames, 1.0, 64}, Case{&millis, 0.01, 1000}, Case{&frames, 1.0, 4}}) {
    Histogram histogram(c.width, c.bins);
    for (double v : *c.values) histogram.add(v);
    EXPECT_EQ(histogram.count(), c.values->size());
    for (double share : {0.0, 0.25, 0.5, 0.9, 0.99, 1.0}) {
      const double expected = sorted_percentile(*c.values, share);
      const double got = histogram.percentile(share);
      const bool beyond = expected >= c.width * double(c.bins);
      EXPECT_LE(got, expected) << share;
      if (!beyond) {
        EXPECT_GT(got, expected - c.width) << share;
      }
    }
    EXPECT_EQ(histogram.percentile(1.0), *std::max_element(c.values->begin(), c.values->end()));
  }
  EXPECT_EQ(Histogram(1.0, 8).percentile(0.5), 0.0);
}

}  // namespace
}  // namespace bot
