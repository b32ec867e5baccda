/*
 * Builds from the play-side round summary the JSON object that RoundUpload::enqueue stores; the id
 * and version are set later, in RoundUpload::_enqueue.
 */
#include "diagnostics/uploads/development_round_record.hpp"

namespace diagnostics::uploads {

engine::Json development_round_record(const play::DevelopmentRound& round) {
  engine::Json record = engine::Json::object();
  record["generator"] = round.generator;
  record["moves"] = round.moves;
  record["score"] = round.score;
  record["max_combo"] = round.max_combo;
  record["lines"] = round.lines;
  record["qualified_board_clears"] = round.qualified_board_clears;
  return record;
}

}  // namespace diagnostics::uploads
