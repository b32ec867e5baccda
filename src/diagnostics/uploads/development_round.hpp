#pragma once
// The summary of one finished round that the game hands to the round uploader.

#include "engine/os/json.hpp"

namespace diagnostics::uploads {

struct DevelopmentRound {
  const char* generator = "neu";  // the dealing of this build; older summaries say "bisherig"
  int moves = 0;                  // pieces placed in the round
  int score = 0;                  // the round's final score
  int max_combo = 0;              // the highest combo level reached
  int lines = 0;                  // rows and columns cleared
  int qualified_board_clears = 0;  // board clears that earned the reward

  // A new dictionary with the six members in this order; the uploader adds id and app_version.
  engine::Json to_json() const;
};

}  // namespace diagnostics::uploads
