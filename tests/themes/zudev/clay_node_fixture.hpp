#pragma once
// The clay game node installed in a running headless game node, with a loader whose loads the
// test finishes (or keeps in progress, refuses, fails or leaves missing), the loading-timing
// marks it records, and frames as the app runs them.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_harness.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes::testing {

using game::testing::GameHarness;
using game::testing::TempFolder;

inline std::string base_name(std::string_view path) {
  return std::string(path.substr(path.rfind('/') + 1));
}

class FakeAssets final : public ClayAssetLoader {
 public:
  std::set<std::string> missing;
  std::set<std::string> refused;
  std::set<std::string> failing;
  bool finish = true;  // false: every load stays in progress
  std::vector<std::string> requested;
  std::vector<std::string> taken;
  bool* shut = nullptr;  // set when the loader is shut down; outlives the game node

  bool exists(std::string_view path) const override { return !missing.contains(base_name(path)); }
  bool request(std::string_view path) override {
    if (refused.contains(base_name(path))) return false;
    requested.push_back(base_name(path));
    return true;
  }
  engine::LoadStatus status(std::string_view path) const override {
    const std::string name = base_name(path);
    if (std::find(requested.begin(), requested.end(), name) == requested.end() ||
        std::find(taken.begin(), taken.end(), name) != taken.end())
      return engine::LoadStatus::NotRequested;
    if (!finish) return engine::LoadStatus::InProgress;
    return failing.contains(name) ? engine::LoadStatus::Failed : engine::LoadStatus::Loaded;
  }
  std::optional<engine::LoadedResource> take(std::string_view path) override {
    const std::string name = base_name(path);
    taken.push_back(name);
    if (name.starts_with("form-") || name == "floor" || name == "receiver")
      return engine::LoadedResource{ClayView::generated_form(0)};
    auto image = std::make_shared<engine::LoadedImage>();
    image->base = engine::Image::filled(4, 4, engine::Color(0.5f, 0.5f, 0.5f).to_rgba32());
    return engine::LoadedResource{image};
  }
  void shutdown() override {
    if (shut != nullptr) *shut = true;
  }
};

class Marks final : public play::LoadingTimings {
 public:
  std::vector<std::string> stages;
  void record_loading_timing(std::string_view stage, std::uint64_t, int) override {
    stages.emplace_back(stage);
  }
};

struct ClayNode {
  TempFolder folder;
  FakeAssets* assets = nullptr;
  ClayGameExtension* node = nullptr;
  Marks marks;
  std::unique_ptr<GameHarness> harness;

  explicit ClayNode(bool display, const std::function<void(FakeAssets&)>& arrange = {}) {
    harness = std::make_unique<GameHarness>(
        folder.path(), engine::Vector2i{720, 1280}, game::TrioSource{}, [&](game::Game& game) {
          auto fake = std::make_unique<FakeAssets>();
          assets = fake.get();
          if (arrange) arrange(*fake);
          ClayNodeOptions options;
          options.assets = std::move(fake);
          options.display = display;
          options.timings = &marks;
          auto extension = std::make_unique<ClayGameExtension>(std::move(options));
          node = extension.get();
          game.components().extension.install(std::move(extension));
        });
  }
  // Frames as the app runs them: the tree, then "frame drawn".
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      harness->frames(1);
      harness->tree().notify_frame_drawn();
    }
  }
  int handed_over() const {
    return static_cast<int>(node->clay_preloaded_textures.size() + node->clay_preloaded_meshes.size());
  }
};

}  // namespace themes::testing
