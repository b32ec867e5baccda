#include "engine/core/log.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// One registered hook and the number of calls into it that are running right now.
struct HookEntry {
  std::shared_ptr<LogHook> hook;
  int in_flight = 0;
  bool removed = false;
};

struct Registry {
  std::mutex mutex;
  std::condition_variable idle;  // signalled whenever a call into a hook returns
  std::vector<std::shared_ptr<HookEntry>> entries;
};

Registry& registry() {
  static Registry* instance = new Registry();  // never destroyed: logging may run at exit
  return *instance;
}

std::mutex& console_mutex() {
  static std::mutex* m = new std::mutex();
  return *m;
}

// Hooks this thread is inside of, so nested logging stays on the console and a hook can
// unregister itself without waiting for its own call.
thread_local std::vector<HookEntry*> t_active_hooks;
thread_local std::vector<std::shared_ptr<HookEntry>> t_snapshot;

void write_console(std::string_view text, bool to_stderr) {
  std::lock_guard lock(console_mutex());
  FILE* stream = to_stderr ? stderr : stdout;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  if (to_stderr) std::fflush(stream);
}

template <class Call>
void dispatch(Call&& call) {
  if (!t_active_hooks.empty()) return;  // nested: console only
  Registry& reg = registry();
  {
    std::lock_guard lock(reg.mutex);
    if (reg.entries.empty()) return;
    t_snapshot = reg.entries;
  }
  for (auto& entry : t_snapshot) {
    {
      // Counted per call, not for the whole snapshot: a hook that removes a later hook must
      // not wait on a call this thread has not started.
      std::lock_guard lock(reg.mutex);
      if (entry->removed) continue;
      ++entry->in_flight;
    }
    t_active_hooks.push_back(entry.get());
    call(*entry->hook);
    t_active_hooks.pop_back();
    {
      std::lock_guard lock(reg.mutex);
      --entry->in_flight;
    }
    reg.idle.notify_all();
  }
  t_snapshot.clear();
}

void print_and_dispatch(std::string_view message, bool is_error) {
  write_console(message, is_error);
  dispatch([&](LogHook& hook) { hook.log_message(message, is_error); });
}

const char* kind_label(LogKind kind) {
  switch (kind) {
    case LogKind::Error:
      return "ERROR";
    case LogKind::Warning:
      return "WARNING";
    case LogKind::Script:
      return "SCRIPT ERROR";
    case LogKind::Shader:
      return "SHADER ERROR";
  }
  return "ERROR";
}

}  // namespace

void log_add_hook(std::shared_ptr<LogHook> hook) {
  if (!hook) return;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  for (auto& entry : reg.entries)
    if (entry->hook == hook) return;
  auto entry = std::make_shared<HookEntry>();
  entry->hook = std::move(hook);
  reg.entries.push_back(std::move(entry));
}

void log_remove_hook(const std::shared_ptr<LogHook>& hook) {
  if (!hook) return;
  Registry& reg = registry();
  std::unique_lock lock(reg.mutex);
  auto it = std::find_if(reg.entries.begin(), reg.entries.end(),
                         [&](const auto& entry) { return entry->hook == hook; });
  if (it == reg.entries.end()) return;
  std::shared_ptr<HookEntry> entry = *it;
  reg.entries.erase(it);
  entry->removed = true;
  // Our own calls into this hook (when removing from inside it) cannot finish while we wait.
  const auto own = std::count(t_active_hooks.begin(), t_active_hooks.end(), entry.get());
  reg.idle.wait(lock, [&] { return entry->in_flight <= own; });
}

std::size_t log_hook_count() {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  return reg.entries.size();
}

void log_print(std::string_view message) {
  print_and_dispatch(message, false);
}

void log_print_error(std::string_view message) {
  print_and_dispatch(message, true);
}

void push_report(LogKind kind, std::string_view code, std::string_view rationale,
                 SourceLocation where, std::vector<std::string> backtrace) {
  LogError error;
  error.function = where.function_name();
  error.file = where.file_name();
  error.line = int(where.line());
  error.code = std::string(code);
  error.rationale = std::string(rationale);
  error.kind = kind;
  error.backtrace = std::move(backtrace);

  std::string text = kind_label(kind);
  text += ": ";
  text += rationale.empty() ? code : rationale;
  if (!rationale.empty() && !code.empty()) {
    text += " (";
    text += code;
    text += ")";
  }
  text += "\n   at: ";
  text += error.function;
  text += " (";
  text += error.file;
  text += ":";
  text += std::to_string(error.line);
  text += ")";
  write_console(text, true);
  dispatch([&](LogHook& hook) { hook.log_error(error); });
}

void push_warning(std::string_view code, std::string_view rationale, SourceLocation where) {
  push_report(LogKind::Warning, code, rationale, where);
}

void push_error(std::string_view code, std::string_view rationale, SourceLocation where) {
  push_report(LogKind::Error, code, rationale, where);
}

}  // namespace engine
