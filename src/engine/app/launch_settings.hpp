#pragma once
// What the app hands the game root it creates: the three seeds, whether there is a display,
// and where user data lives. The game itself reads no command line or environment: only the
// developer tool and tests fill in anything but the defaults.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Node;

// Unset seeds are drawn at random by the game.
struct GameSeeds {
  std::optional<std::uint64_t> deal;
  std::optional<std::uint64_t> visual;
  std::optional<std::uint64_t> theme;
};

struct LaunchSettings {
  GameSeeds seeds;
  bool headless = false;  // no display: the null renderer draws nothing
  // Every frame steps the same fixed time (a fixed delta was asked for): work handed to a
  // worker comes back on a fixed frame, so a run repeats frame for frame however busy the
  // machine. Off, a player's game takes a worker's result on whichever frame it is ready.
  bool fixed_step = false;
  std::filesystem::path user_data_dir;
  // Runs the clay game node (the game node with the clay look's 3D view, its background
  // preparation and the round-start curtain); off: the plain game node.
  bool clay_node = false;
  // Offline audio: the mixer renders every frame's share without a device and hands it here
  // (interleaved stereo at the mixer's rate); the game then opens no audio device.
  std::function<void(const float* interleaved, int frames)> audio_capture;
};

using GameRootFactory = std::function<std::unique_ptr<Node>(const LaunchSettings&)>;

}  // namespace engine
