#include "dealing/deal_jobs.hpp"

#include <vector>

namespace dealing {

DealJobs::~DealJobs() {
  join_all();
}

void DealJobs::compute(DealPayload payload, std::unique_ptr<dealers::Dealer> dealer, Done done) {
  if (shutdown_) return;
  auto cancel = std::make_shared<PuzzleCancel>();
  payload.cancel_token = cancel;

  Job& job = jobs_.emplace_back();
  job.cancel = cancel;
  job.delivery = std::make_shared<Delivery>();
  job.slot = std::make_shared<ResultSlot>();
  job.speculative = payload.speculative;
  job.key = payload.key;
  job.done = std::move(done);

  // The body owns its payload and dealer; nothing in it is reachable from the main thread
  // except the cancel token.
  auto body_payload = std::make_shared<DealPayload>(std::move(payload));
  auto body_dealer = std::shared_ptr<dealers::Dealer>(std::move(dealer));
  const engine::ThreadStartResult started = job.thread.start(
      [body_payload, body_dealer, slot = job.slot, delivery = job.delivery] {
        // A body that throws leaves no result: the caller gets "worker returned no dictionary".
        slot->failure =
            failure_of([&] { slot->result = run_puzzle_job(*body_payload, *body_dealer, false); });
        engine::post_to_main([delivery] { delivery->delivered = true; });
      },
      "deal-job");
  if (started == engine::ThreadStartResult::Ok) return;

  Done local_done = std::move(job.done);
  jobs_.pop_back();
  dealers::DealResult result;
  const std::optional<std::string> failure =
      failure_of([&] { result = run_puzzle_job(*body_payload, *body_dealer, true); });
  if (failure) {
    result = error_result(ERROR_NO_RECORD);
    if (!failure->empty()) result.error_detail = *failure;
  } else {
    result.report.extra["thread_fallback"] = true;
  }
  if (local_done) local_done(std::move(result));
}

void DealJobs::poll() {
  std::vector<std::pair<Done, dealers::DealResult>> finished;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = *it;
    // The thread is joined below; its result was left behind before the body returned.
    if (wait_at_poll_) job.delivery->delivered = true;
    if (!job.delivery->delivered && !job.thread.is_alive()) {
      // One grace frame for a queued "done" to arrive, then wake the waiter anyway.
      if (job.grace_frames++ >= 1) job.delivery->delivered = true;
    }
    if (!job.delivery->delivered) {
      ++it;
      continue;
    }
    job.thread.join();
    dealers::DealResult result =
        job.slot->result ? std::move(*job.slot->result) : error_result(ERROR_NO_RECORD);
    if (!job.slot->result && job.slot->failure && !job.slot->failure->empty()) {
      result.error_detail = *job.slot->failure;
    }
    finished.emplace_back(std::move(job.done), std::move(result));
    it = jobs_.erase(it);
  }
  // Callbacks may start new jobs; run them once the list is settled.
  for (auto& [done, result] : finished) {
    if (done) done(std::move(result));
  }
}

void DealJobs::cancel_speculative(const std::string& current_key) {
  for (Job& job : jobs_) {
    if (job.speculative && (current_key.empty() || job.key != current_key)) job.cancel->request();
  }
}

void DealJobs::join_all() {
  shutdown_ = true;
  for (Job& job : jobs_) job.cancel->request();
  for (Job& job : jobs_) job.thread.join();
  jobs_.clear();
}

std::size_t DealJobs::speculative_alive() const {
  std::size_t n = 0;
  for (const Job& job : jobs_) n += job.speculative ? 1 : 0;
  return n;
}

}  // namespace dealing
