#pragma once
// The record a finished round becomes in the outbox: the round summary's six members under their
// own names, in the summary's order. The uploader adds "id" and "app_version".

#include "engine/os/json.hpp"
#include "play/round_uploader.hpp"

namespace diagnostics::uploads {

engine::Json development_round_record(const play::DevelopmentRound& round);

}  // namespace diagnostics::uploads
