#pragma once
// How safe a trio is for a player who does not know the witness: a few plausible first moves,
// a few second moves after each, and whether the last piece still fits. A bounded heuristic
// sample, not a measured probability of human play. One profiler serves one profile.

#include <map>
#include <utility>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape_data.hpp"
#include "dealers/deal_contract.hpp"
#include "dealers/profile_records.hpp"
#include "engine/os/json.hpp"

namespace dealers {

class NaturalDealer;
class PuzzleDealer;

inline constexpr const char* SAFETY_PROFILE_SAMPLING =
    "six puzzle-plausible first moves, up to four second moves; remaining search bounded at "
    "240; not measured human probability";

struct SecondMoveOption {
  int slot = -1;
  board::Origin origin{};
  board::BoardMask board = 0;
  int lines = 0;
  double rating = 0.0;
};

struct LastPieceSummary {
  int count = 0;
  double mean = 0.0;
  int max = 0;
};

// The schema 2 record with exactly its own keys (the schema 1 writer adds keys this profile
// does not make).
engine::Json safety_profile_json(const HumanProfile& profile);

class PuzzleSafetyProfiler {
 public:
  static constexpr int PROBE_LIMIT = 240;

  explicit PuzzleSafetyProfiler(PuzzleDealer& owner) : dealer(&owner) {}

  HumanProfile profile(board::BoardMask mask, const TrioPlan& plan);
  std::vector<SecondMoveOption> seconds(board::BoardMask mask, const std::vector<int>& ids,
                                        int remaining);
  // Every call is one probe, memo hits included.
  LastPieceSummary last(board::BoardMask mask, int id);

  PuzzleDealer* dealer = nullptr;
  int probes = 0;
  int probe_limit = PROBE_LIMIT;
  std::map<std::pair<board::BoardMask, int>, LastPieceSummary> last_cache;
};

}  // namespace dealers
