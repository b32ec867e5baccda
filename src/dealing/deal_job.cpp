/*
 * Takes one deal from payload to finished result: the payload configures an input facade, the
 * dealer generates from it, and a plan is replayed before the result may carry it. The dealer's
 * draws come before the display shuffle on the same generator, so this order fixes the state
 * handed back in rng_after. Times are taken in microseconds and reported in milliseconds.
 */
#include "dealing/deal_job.hpp"

#include <exception>

#include "deal_model/puzzle_input.hpp"
#include "engine/time/clock.hpp"

namespace dealing {

namespace {

double ms_between(std::uint64_t from_us, std::uint64_t to_us) {
  // Both values are unsigned, so a start later than the end would wrap to a huge span; it counts
  // as 0 instead. From 2000 to 3500 gives 1.5.
  return to_us > from_us ? static_cast<double>(to_us - from_us) / 1000.0 : 0.0;
}

engine::Json plan_record(const dealers::TrioPlan& plan, const char* key) {
  const auto found = plan.extra.find(key);
  return found != plan.extra.end() ? *found : engine::Json::object();
}

}  // namespace

dealers::DealResult error_result(std::string text) {
  dealers::DealResult result;
  result.error = std::move(text);
  return result;
}

std::optional<std::string> failure_of(const std::function<void()>& body) {
  try {
    body();
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return std::string();
  }
}

bool plan_replays(DealerSource& source, BoardMask board, const dealers::TrioPlan& plan) {
  return source._verify_trio_solution(board, plan.shapes, plan.solution);
}

dealers::DealResult run_puzzle_job(const DealPayload& payload, dealers::Dealer& dealer,
                                   bool on_main_thread) {
  const std::uint64_t start = engine::ticks_usec();
  PuzzleInput input;
  input.configure(payload);
  const std::uint64_t configured = engine::ticks_usec();
  dealer.configure(input, payload.state);
  dealers::DealResult result =
      dealer.generate(payload.board, input.director_moves(), input.combo_level());

  if (result.plan) {
    // A plan that fails its replay is replaced by a bare error, so its report, state and rng_after
    // are dropped with it.
    if (!plan_replays(input, payload.board, *result.plan))
      return error_result(ERROR_WITNESS_INVALID);
    // Two draws after the dealer's own, so the main generator continues exactly as if the
    // whole deal had drawn from it.
    std::array<int, 3> order = {0, 1, 2};
    // Shuffles from the end: drawing j = 0 for i = 2 and j = 1 for i = 1 turns 0,1,2 into 2,1,0.
    for (int i = 2; i >= 1; --i) {
      const auto j = static_cast<int>(input.generator_rng().randi_range(0, i));
      std::swap(order[i], order[j]);
    }
    result.plan->display_order = order;
  }

  // The dealer's own figures, with the phases running to the end of the job.
  const dealers::DealerMeasures measured = dealer.measures();
  const std::uint64_t end = engine::ticks_usec();
  // A dealer that left configured_us at 0 is timed from the end of the facade's setup. With
  // scoring_started_us at 0, all the time up to the end counts as candidate generation and scoring
  // gets 0.
  const std::uint64_t generation_start =
      measured.configured_us > 0 ? measured.configured_us : configured;
  const std::uint64_t scoring_start = measured.scoring_started_us;
  const double total_ms = ms_between(start, end);
  dealers::DealReport& report = result.report;
  report.generator = WORKER_GENERATOR;
  engine::Json& extra = report.extra;
  for (const char* key : {"rhythm_profile", "stack_profile", "puzzle_profile"}) {
    extra[key] = result.plan ? plan_record(*result.plan, key) : engine::Json::object();
  }
  extra["generator_total_ms"] = total_ms;
  extra["simulation_ms"] = measured.simulation_ms;
  extra["candidate_generation_ms"] =
      ms_between(generation_start, scoring_start > 0 ? scoring_start : end);
  extra["candidate_scoring_ms"] = scoring_start > 0 ? ms_between(scoring_start, end) : 0.0;
  extra["candidate_count"] = report.candidates;
  extra["evaluated_sequences"] = measured.evaluated_sequences;
  extra["geometry_cache_hits"] = measured.geometry_cache_hits;
  extra["worker_is_main_thread"] = on_main_thread;
  report.generation_ms = total_ms;
  extra["generation_ms"] = total_ms;
  result.rng_after = input.generator_rng().get_state();
  return result;
}

}  // namespace dealing
