#pragma once
// The live objects of one class, listed by a member of it: a search for nodes of a rare type
// asks the list instead of walking the whole tree.

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

template <class Listed>
class LiveList {
 public:
  explicit LiveList(Listed* owner) : owner_(owner) {
    std::lock_guard lock(mutex());
    list().push_back(owner_);
  }
  LiveList(const LiveList&) = delete;
  LiveList& operator=(const LiveList&) = delete;
  ~LiveList() {
    std::lock_guard lock(mutex());
    auto& all = list();
    all.erase(std::find(all.begin(), all.end(), owner_));
  }

  static std::vector<Listed*> all() {
    std::lock_guard lock(mutex());
    return list();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<Listed*>& list() {
    static std::vector<Listed*> l;
    return l;
  }

  Listed* owner_;
};

}  // namespace engine
