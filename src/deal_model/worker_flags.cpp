/*
 * Answers flag questions by key name and writes the same names to JSON, the worker set delegating
 * to the flow set in both directions, so a new flag needs its name in both the lookup and the
 * writer.
 */
#include "deal_model/worker_flags.hpp"

namespace dealing {

bool FlowFlags::value(std::string_view key) const {
  if (key == "robustness") return robustness;
  if (key == "windows") return windows;
  if (key == "pacing") return pacing;
  if (key == "rewards") return rewards;
  if (key == "color_continuity") return color_continuity;
  return false;
}

engine::Json to_json(const FlowFlags& flags) {
  engine::Json out = engine::Json::object();
  out["robustness"] = flags.robustness;
  out["windows"] = flags.windows;
  out["pacing"] = flags.pacing;
  out["rewards"] = flags.rewards;
  out["color_continuity"] = flags.color_continuity;
  return out;
}

std::string flags_text(const FlowFlags& flags) {
  return engine::json_write(to_json(flags));
}

bool WorkerFlags::value(std::string_view key) const {
  if (key == "previous_generator") return previous_generator;
  // The default of -1.0 reads as unset, while a target of exactly 0.0 reads as set.
  if (key == "difficulty_override") return difficulty_override >= 0.0;
  return flow.value(key);
}

WorkerFlags developer_worker_flags(const FlowFlags& flow_flags) {
  WorkerFlags flags;
  flags.flow = flow_flags;
  flags.previous_generator = false;
  flags.difficulty_override = -1.0;
  return flags;
}

engine::Json to_json(const WorkerFlags& flags) {
  // Starting from the flow object puts the two worker keys after the flow keys.
  engine::Json out = to_json(flags.flow);
  out["previous_generator"] = flags.previous_generator;
  out["difficulty_override"] = flags.difficulty_override;
  return out;
}

}  // namespace dealing
