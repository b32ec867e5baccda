/*
 * Sorts a server reply into one of three verdicts, by which RoundUpload deletes the record, passes
 * over it or stops sending. Failed transfers and oversized bodies are settled before the status is
 * looked at.
 */
#include "diagnostics/uploads/reply_rules.hpp"

#include <string>

#include "engine/os/json.hpp"

namespace diagnostics::uploads {

ReplyVerdict judge_reply(const engine::HttpResponse& response, std::string_view record_id) {
  if (response.result != engine::HttpResult::Success) return ReplyVerdict::Failed;
  if (response.body.size() > REPLY_BODY_LIMIT) return ReplyVerdict::Failed;
  switch (response.status) {
    case 200: {
      const std::string text(response.body.begin(), response.body.end());
      // A confirmation is one flat object; nothing deeper is worth parsing.
      const engine::JsonParseResult parsed = engine::json_parse(text, 16);
      if (!parsed.ok() || !parsed.value->is_object()) return ReplyVerdict::Failed;
      const auto id = parsed.value->find("id");
      if (id == parsed.value->end() || !id->is_string()) return ReplyVerdict::Failed;
      // Status 200 alone is not enough: Confirmed leads to the record's deletion, so the reply has
      // to name this very record. Another record's id gives Failed.
      return id->get_ref<const std::string&>() == record_id ? ReplyVerdict::Confirmed
                                                             : ReplyVerdict::Failed;
    }
    case 400:
    case 413:
    case 422:
      return ReplyVerdict::Rejected;
    default:
      return ReplyVerdict::Failed;
  }
}

}  // namespace diagnostics::uploads
