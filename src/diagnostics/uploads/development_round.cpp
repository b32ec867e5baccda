/*
 * Copies a round summary's six members into a fresh JSON object under their own names, leaving the
 * summary itself unchanged.
 */
#include "diagnostics/uploads/development_round.hpp"

namespace diagnostics::uploads {

engine::Json DevelopmentRound::to_json() const {
  engine::Json record = engine::Json::object();
  record["generator"] = generator;
  record["moves"] = moves;
  record["score"] = score;
  record["max_combo"] = max_combo;
  record["lines"] = lines;
  record["qualified_board_clears"] = qualified_board_clears;
  return record;
}

}  // namespace diagnostics::uploads
