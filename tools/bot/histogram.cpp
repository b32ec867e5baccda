/*
 * Counts samples into equal bins and finds a percentile by summing the counts from the lowest bin
 * until they pass the wanted rank.
 */
#include "bot/histogram.hpp"

#include <algorithm>

namespace bot {

Histogram::Histogram(double bin_width, std::size_t bins)
    : width_(bin_width), bins_(std::max<std::size_t>(bins, 1), 0) {}

void Histogram::add(double value) {
  const double clamped = std::max(0.0, value);
  const auto bin = std::min(bins_.size() - 1, static_cast<std::size_t>(clamped / width_));
  ++bins_[bin];
  max_ = count_ == 0 ? clamped : std::max(max_, clamped);
  ++count_;
}

double Histogram::percentile(double share) const {
  if (count_ == 0) return 0.0;
  // Four values at share 0.5 give rank 2, the third smallest; share 1 gives 4, capped to 3.
  const std::size_t rank =
      std::min(count_ - 1, static_cast<std::size_t>(share * static_cast<double>(count_)));
  if (rank == count_ - 1) return max_;
  std::size_t seen = 0;
  for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
    seen += bins_[bin];
    if (seen > rank) return bin + 1 == bins_.size() ? max_ : static_cast<double>(bin) * width_;
  }
  return max_;
}

}  // namespace bot
