#pragma once
// The feature flags a deal runs with. The game keeps the five flow flags; every deal payload
// carries them plus the two developer tuning switches, so a worker answers flag questions
// without touching the game.

#include <string>
#include <string_view>

#include "engine/os/json.hpp"

namespace dealing {

struct FlowFlags {
  bool robustness = true;
  bool windows = true;
  bool pacing = true;
  bool rewards = true;
  bool color_continuity = true;

  // The key's value, false for a key that is not a flow flag.
  bool value(std::string_view key) const;
  friend bool operator==(const FlowFlags&, const FlowFlags&) = default;
};

// Keys in the order above.
engine::Json to_json(const FlowFlags& flags);
// Stable text of the flags for offer keys; equal flags give equal text.
std::string flags_text(const FlowFlags& flags);

struct WorkerFlags {
  FlowFlags flow;
  bool previous_generator = false;    // true selects the earlier dealer tuning
  double difficulty_override = -1.0;  // 0 or more replaces the dealer's difficulty target

  // The key's value as a boolean; false when absent. difficulty_override counts as set at 0 or
  // more.
  bool value(std::string_view key) const;
  friend bool operator==(const WorkerFlags&, const WorkerFlags&) = default;
};

// The flags of every deal payload: a copy of the flow flags, current tuning, no fixed target.
WorkerFlags developer_worker_flags(const FlowFlags& flow_flags);

// Flow keys, then "previous_generator" and "difficulty_override".
engine::Json to_json(const WorkerFlags& flags);

}  // namespace dealing
