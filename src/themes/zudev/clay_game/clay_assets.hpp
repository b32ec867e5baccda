#pragma once
// The clay view's 18 runtime assets as the clay node preloads them: the seven images and the
// eleven meshes in the order they are asked for, and the small part of the threaded loader the
// preparation uses (a test hands in a loader whose loads it finishes by hand).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loader/resource_loader.hpp"

namespace themes {

inline constexpr std::string_view CLAY_RUNTIME = "themes/zudev/assets/runtime/";

// The seven images, then "floor", "receiver" and the nine forms "form-00" to "form-08".
std::vector<std::string> clay_runtime_names();

class ClayAssetLoader {
 public:
  virtual ~ClayAssetLoader() = default;
  virtual bool exists(std::string_view path) const = 0;
  virtual bool request(std::string_view path) = 0;
  virtual engine::LoadStatus status(std::string_view path) const = 0;
  virtual std::optional<engine::LoadedResource> take(std::string_view path) = 0;
  // Cancels what is queued and joins the loader's threads.
  virtual void shutdown() = 0;
  // The engine loader behind it, which the clay view's own loads by path then share; null when
  // there is none.
  virtual engine::ResourceLoader* engine_loader() { return nullptr; }
};

// The install tree's threaded loader.
class InstallAssetLoader final : public ClayAssetLoader {
 public:
  InstallAssetLoader() = default;
  bool exists(std::string_view path) const override { return loader_.exists(path); }
  bool request(std::string_view path) override { return loader_.request(path); }
  engine::LoadStatus status(std::string_view path) const override { return loader_.status(path); }
  std::optional<engine::LoadedResource> take(std::string_view path) override {
    return loader_.take(path);
  }
  void shutdown() override { loader_.shutdown(); }
  engine::ResourceLoader* engine_loader() override { return &loader_; }

 private:
  engine::ResourceLoader loader_;
};

}  // namespace themes
