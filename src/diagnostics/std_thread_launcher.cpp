/*
 * Runs a caller's function on one std::thread, turns a failed start into false, and joins at the
 * latest on destruction.
 */
#include <system_error>
#include <thread>

#include "diagnostics/session_services.hpp"

namespace diagnostics {
namespace {

class StdThreadLauncher final : public ThreadLauncher {
 public:
  ~StdThreadLauncher() override { join(); }

  bool start(std::function<void()> body) override {
    try {
      // Assigning over a thread that is still joinable calls std::terminate, so a second start
      // needs a join first.
      thread_ = std::thread(std::move(body));
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void join() override {
    // joinable() is false before a successful start and after a join, so the destructor can follow
    // an explicit join.
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace

std::unique_ptr<ThreadLauncher> std_thread_launcher() {
  return std::make_unique<StdThreadLauncher>();
}

}  // namespace diagnostics
