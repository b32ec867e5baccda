/*
 * Answers a dealer's questions from the running game, reading the flow flags afresh on each call.
 */
#include "dealing/main_thread_source.hpp"

namespace dealing {

MainThreadSource::MainThreadSource(DealGame& game, const board::ShapeCatalog& catalog)
    : game_(game),
      catalog_(catalog),
      removed_(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end()) {}

const WorkerFlags& MainThreadSource::flags() const {
  // Rebuilt on each call into one member, so a reference held from before shows the new values.
  flags_ = developer_worker_flags(game_.flow_flags());
  return flags_;
}

bool MainThreadSource::_flow_enabled(std::string_view key) const {
  if (flow_mode() != 1) return false;
  return game_.flow_flags().value(key);
}

void MainThreadSource::_generator_checkpoint() {
  if (checkpoint_) checkpoint_();
}

}  // namespace dealing
