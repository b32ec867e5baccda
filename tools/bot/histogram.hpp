#pragma once
// Percentiles of a long soak in flat memory: values are counted in bins of a fixed width and
// the largest is kept exactly. A percentile is the lower edge of its bin, so it lies within one
// bin width below the answer a sorted list would give (exact for whole numbers and width 1).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

class Histogram {
 public:
  // Values from `bins` x `bin_width` up share the last bin.
  Histogram(double bin_width, std::size_t bins);

  void add(double value);
  std::size_t count() const { return count_; }
  // The value of rank share x count in ascending order, as a sorted list would be indexed;
  // share 1 gives the largest value, an empty histogram 0.
  double percentile(double share) const;

 private:
  double width_;
  std::vector<std::uint64_t> bins_;
  std::size_t count_ = 0;
  double max_ = 0.0;
};

}  // namespace bot
