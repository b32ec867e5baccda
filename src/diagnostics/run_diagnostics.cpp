/*
 * Ties the session to the node's life: becoming ready opens it, each processed frame samples it,
 * and leaving the tree shuts it down.
 */
#include "diagnostics/run_diagnostics.hpp"

namespace diagnostics {

RunDiagnostics::RunDiagnostics(std::string user_data_folder, const GameStateSource* game,
                               SessionServices services)
    : engine::Node(kDiagnosticsNodeName),
      session_(std::move(user_data_folder), game, std::move(services)) {
  set_process_mode(engine::ProcessMode::Always);
}

void RunDiagnostics::_ready() {
  session_.open();
  // Asked only after open, which may leave the session not wanting samples.
  set_process(session_.processing());
}

void RunDiagnostics::_process(double delta) {
  session_.sample(delta);
}

void RunDiagnostics::_exit_tree() {
  shutdown();
}

void RunDiagnostics::shutdown() {
  // Leaving the tree after an explicit shutdown comes through here again; the session ignores the
  // second call.
  session_.shutdown();
  set_process(false);
}

}  // namespace diagnostics
