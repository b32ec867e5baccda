#pragma once
// The body of one deal job: configure the worker's facade from the payload, let a dealer plan
// the trio, replay its witness, draw the tray's display order and complete the report. Runs on
// a worker thread, or on the main thread when no thread could start; it reads nothing but its
// payload and the dealer it is given.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "deal_model/deal_payload.hpp"
#include "dealers/deal_contract.hpp"

namespace dealing {

// Makes the dealer of one deal. Called on the main thread; the dealer is then used only by
// the job it was made for.
using DealerFactory = std::function<std::unique_ptr<dealers::Dealer>()>;

inline constexpr const char* WORKER_GENERATOR = "standard-v5.4";
inline constexpr const char* ERROR_WITNESS_INVALID = "worker witness invalid";
inline constexpr const char* ERROR_NO_RECORD = "worker returned no dictionary";
inline constexpr const char* ERROR_NOT_DELIVERED = "worker stopped without delivering a result";
inline constexpr const char* ERROR_SHUTDOWN = "shutdown";

dealers::DealResult run_puzzle_job(const DealPayload& payload, dealers::Dealer& dealer,
                                   bool on_main_thread);

// A result that carries only an error: an empty plan and the text.
dealers::DealResult error_result(std::string text);

// Runs `body`; whatever it throws ends up as the text of the failure (empty when the thrown
// object says nothing). Nullopt when the body returned normally. Deal jobs and the fallback
// deal run their dealers through this, so no dealer fault can end the game.
std::optional<std::string> failure_of(const std::function<void()>& body);

// The witness replay every consumer of a plan applies, through a source's own primitive.
bool plan_replays(DealerSource& source, BoardMask board, const dealers::TrioPlan& plan);

}  // namespace dealing
