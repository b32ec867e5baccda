// The component list: a slot holds its null component until one is installed, and every event
// reaches the components in the documented follower order, then the extra followers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "play/components.hpp"

namespace play {
namespace {

// A haptics component that writes its name to a shared list on every focus loss.
class NamedHaptics final : public Haptics {
 public:
  NamedHaptics(std::vector<std::string>& told, std::string name)
      : told_(told), name_(std::move(name)) {}
  void placement(int, bool) override {}
  void pulse(int) override {}
  void focus_lost() override { told_.push_back(name_); }

 private:
  std::vector<std::string>& told_;
  std::string name_;
};

class NamedSound final : public NullSound {
 public:
  explicit NamedSound(std::vector<std::string>& told) : told_(told) {}
  void focus_lost() override { told_.push_back("sound"); }

 private:
  std::vector<std::string>& told_;
};

// An extra follower that stops following while it is told.
class LeavingFollower final : public GameEvents {
 public:
  LeavingFollower(std::vector<std::string>& told, Components& components)
      : told_(told), components_(components) {}
  void focus_lost() override {
    told_.push_back("leaving");
    components_.unfollow(*this);
  }

 private:
  std::vector<std::string>& told_;
  Components& components_;
};

class NamedFollower final : public GameEvents {
 public:
  NamedFollower(std::vector<std::string>& told, std::string name)
      : told_(told), name_(std::move(name)) {}
  void focus_lost() override { told_.push_back(name_); }

 private:
  std::vector<std::string>& told_;
  std::string name_;
};

TEST(Components, SlotsHoldTheirNullComponentUntilOneIsInstalled) {
  Components components;
  std::vector<std::string> told;
  EXPECT_TRUE(components.haptics.is_null());
  components.haptics.install(std::make_unique<NamedHaptics>(told, "owned"));
  EXPECT_FALSE(components.haptics.is_null());
  NamedHaptics node(told, "node");
  components.haptics.refer(node);
  EXPECT_EQ(&components.haptics.get(), &node);
  components.haptics.reset();
  EXPECT_TRUE(components.haptics.is_null());
}

TEST(Components, EventsReachTheComponentsInFollowerOrderThenTheExtraFollowers) {
  Components components;
  std::vector<std::string> told;
  // Installed in the opposite order of their places: the order is the list's, not the install's.
  components.sound.install(std::make_unique<NamedSound>(told));
  components.haptics.install(std::make_unique<NamedHaptics>(told, "haptics"));
  LeavingFollower leaving(told, components);
  NamedFollower last(told, "last");
  components.follow(leaving);
  components.follow(last);

  components.notify([](GameEvents& follower) { follower.focus_lost(); });
  EXPECT_EQ(told, (std::vector<std::string>{"haptics", "sound", "leaving", "last"}));
  told.clear();
  components.notify([](GameEvents& follower) { follower.focus_lost(); });
  EXPECT_EQ(told, (std::vector<std::string>{"haptics", "sound", "last"}));
}

}  // namespace
}  // namespace play
