#pragma once
// The one ordering rule of every candidate list: highest rating first, and equal ratings keep
// the order in which they were listed. Deals repeat exactly because no sort is left unstable.

#include <algorithm>
#include <vector>

namespace dealers {

template <class T, class Key>
void sort_by_rating(std::vector<T>& items, Key key) {
  std::stable_sort(items.begin(), items.end(),
                   [&key](const T& a, const T& b) { return key(a) > key(b); });
}

template <class T>
void sort_by_rating(std::vector<T>& items) {
  sort_by_rating(items, [](const T& item) { return item.rating; });
}

}  // namespace dealers
