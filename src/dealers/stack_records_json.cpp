// The stacking records as the deal records write them: board masks as signed 64-bit integers,
// origins as [x, y].

#include <cstdint>

#include "dealers/stack_records.hpp"

namespace dealers {

namespace {

// A board with its top bit set is written as a negative number. The cast back in
// stack_action_from_json restores the same 64 bits.
engine::Json mask_json(board::BoardMask mask) {
  return static_cast<std::int64_t>(mask);
}

}  // namespace

engine::Json to_json(const StackAction& a) {
  engine::Json out = engine::Json::object();
  out["index"] = a.index;
  out["origin"] = engine::Json::array({a.origin.x, a.origin.y});
  out["part"] = mask_json(a.part);
  out["board"] = mask_json(a.board);
  out["lines"] = a.lines;
  out["rating"] = a.rating;
  return out;
}

// The index is assigned last, so each early return leaves it at -1, which choose_profiled rejects
// before using the action.
StackAction stack_action_from_json(const engine::Json& value) {
  StackAction a;
  if (!value.is_object()) return a;
  // A value of the wrong type is treated like a missing key: a fractional number or a string
  // yields the fallback.
  auto integer = [&](const char* key, std::int64_t fallback) -> std::int64_t {
    const auto it = value.find(key);
    return it != value.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
  };
  const auto origin = value.find("origin");
  // The size is tested before the elements are read, and their types before they are converted.
  // One bad coordinate rejects the whole action.
  if (origin == value.end() || !origin->is_array() || origin->size() != 2 ||
      !(*origin)[0].is_number_integer() || !(*origin)[1].is_number_integer()) {
    return a;
  }
  a.origin = {(*origin)[0].get<int>(), (*origin)[1].get<int>()};
  a.part = static_cast<board::BoardMask>(integer("part", 0));
  a.board = static_cast<board::BoardMask>(integer("board", 0));
  a.lines = static_cast<int>(integer("lines", 0));
  const auto rating = value.find("rating");
  a.rating = rating != value.end() && rating->is_number() ? rating->get<double>() : 0.0;
  a.index = static_cast<int>(integer("index", -1));
  return a;
}

engine::Json to_json(const ComboInfo& c) {
  engine::Json out = engine::Json::object();
  out["active"] = c.active;
  out["preserved"] = c.preserved;
  out["first_clear_step"] = c.first_clear_step;
  out["end_gap"] = c.end_gap;
  // Without a finisher the key is still written, with an empty Json value, so the record has the
  // same keys either way.
  out["next_finisher"] = c.next_finisher ? to_json(*c.next_finisher) : engine::Json();
  out["verified_continuation"] = c.verified_continuation;
  return out;
}

engine::Json to_json(const StackProfile& p) {
  engine::Json out = engine::Json::object();
  out["openness"] = p.openness;
  out["compact_shapes"] = p.compact_shapes;
  out["bars"] = p.bars;
  out["special_shapes"] = p.special_shapes;
  out["small_shapes"] = p.small_shapes;
  out["combo"] = p.combo ? to_json(*p.combo) : engine::Json();
  out["combo_search_nodes"] = p.combo_search_nodes;
  out["combo_search_limited"] = p.combo_search_limited;
  // Here -1 means that the plan has no unlock target, and in previous_3x3_windows that no earlier
  // count was known.
  out["unlock_target"] = p.unlock_target;
  out["initial_3x3_windows"] = p.initial_3x3_windows;
  out["previous_3x3_windows"] = p.previous_3x3_windows;
  return out;
}

}  // namespace dealers
