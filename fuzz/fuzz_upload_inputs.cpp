// What the uploader reads from outside: a development server's reply body and the legacy rounds
// file left by an earlier version. The first byte picks which; the rest is the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/uploads/legacy_rounds.hpp"
#include "diagnostics/uploads/reply_rules.hpp"
#include "engine/os/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace diagnostics::uploads;
  if (data[0] & 1) {
    engine::HttpResponse response;
    response.result = engine::HttpResult::Success;
    response.status = (data[0] & 2) ? 200 : 422;
    response.body.assign(input.begin(), input.end());
    const ReplyVerdict verdict = judge_reply(response, "0123456789abcdef0123456789abcdef");
    // Each verdict needs its status, and nothing over the cap ever counts.
    if (verdict == ReplyVerdict::Rejected && response.status != 422) std::abort();
    if (verdict == ReplyVerdict::Confirmed && response.status != 200) std::abort();
    if (verdict != ReplyVerdict::Failed && input.size() > REPLY_BODY_LIMIT) std::abort();
    return 0;
  }
  const engine::JsonParseResult legacy = engine::json_parse(input);
  if (!legacy.ok()) return 0;
  for (const LegacyRound& round : legacy_rounds(*legacy.value)) {
    // Every migrated round is six members in range, with at least one move.
    if (round.record.size() != 6 || round.index >= legacy.value->size()) std::abort();
    for (const char* key : {"moves", "score", "max_combo", "lines", "qualified_board_clears"}) {
      const engine::Json& value = round.record[key];
      if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
          value.get<std::int64_t>() > 2147483647)
        std::abort();
    }
    if (round.record["moves"].get<std::int64_t>() == 0) std::abort();
  }
  return 0;
}
