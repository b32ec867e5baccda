#pragma once
// What one reply of the development server means for the record it carried.

#include <cstddef>
#include <string_view>

#include "engine/os/http_client.hpp"

namespace diagnostics::uploads {

inline constexpr std::size_t REPLY_BODY_LIMIT = 2048;

enum class ReplyVerdict {
  Confirmed,  // 200 with a JSON object whose "id" is the record's id: the record may go
  Rejected,   // 400, 413 or 422: the server refuses it; it stays and the next one follows
  Failed,     // anything else: the sending window ends and the record stays
};

// Judges a completed request. Only a transfer that succeeded within the client's limits counts;
// a body over REPLY_BODY_LIMIT is a failed transfer whatever the status.
ReplyVerdict judge_reply(const engine::HttpResponse& response, std::string_view record_id);

}  // namespace diagnostics::uploads
