/*
 * Stores whatever an AppEventSink is given, so a test can drive the translator first and inspect
 * the results afterwards. Each list keeps its own order; the order between different lists is not
 * recorded.
 */
#pragma once
// Collects what the SDL translator hands the app, in order.

#include <memory>
#include <vector>

#include "engine/app/sdl_input_translator.hpp"

namespace engine::testing {

class RecordingSink final : public AppEventSink {
 public:
  void input(std::unique_ptr<InputEvent> event) override { inputs.push_back(std::move(event)); }
  void notification(int what) override { notifications.push_back(what); }
  void window_resized(Vector2i size) override { resizes.push_back(size); }
  void quit() override { ++quits; }

  // An index past the end gives null. The event stays owned by the sink.
  template <class T>
  const T* input_as(std::size_t i) const {
    return i < inputs.size() ? inputs[i]->as<T>() : nullptr;
  }

  std::vector<std::unique_ptr<InputEvent>> inputs;
  std::vector<int> notifications;
  std::vector<Vector2i> resizes;
  int quits = 0;
};

}  // namespace engine::testing
