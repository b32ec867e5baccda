/*
 * Passes checkpoint lines to an optional platform plugin and fetches its diagnostics, treating the
 * plugin's reply as untrusted text. Whatever goes wrong on the way ends in an empty object or in
 * no call, so callers need no error path.
 */
#include "dev/playtest/companion.hpp"

#include <string>
#include <utility>

#include "engine/os/platform_plugins.hpp"

namespace dev::playtest {
namespace {

constexpr std::string_view CHECKPOINT = "diagnostic_checkpoint";
constexpr std::string_view RUNTIME_DIAGNOSTICS = "runtime_diagnostics_json";

}  // namespace

void companion_checkpoint(std::string_view text) {
  if (!engine::plugin_has_operation(engine::UPDATER_PLUGIN_NAME, CHECKPOINT)) return;
  if (auto plugin = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME))
    plugin->call(CHECKPOINT, engine::Json::array({std::string(text)}));
}

engine::Json companion_runtime_diagnostics() {
  if (!engine::plugin_has_operation(engine::UPDATER_PLUGIN_NAME, RUNTIME_DIAGNOSTICS))
    return engine::Json::object();
  auto plugin = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME);
  if (!plugin) return engine::Json::object();
  const engine::Json reply = plugin->call(RUNTIME_DIAGNOSTICS, engine::Json::array());
  // The type is tested before get_ref, which throws on a value that is not a string.
  if (!reply.is_string()) return engine::Json::object();
  return companion_report_object(reply.get_ref<const std::string&>());
}

engine::Json companion_report_object(std::string_view text) {
  // Measured before parsing, so an oversized report costs no parse; a text of exactly 2048 bytes
  // still passes.
  if (text.size() > COMPANION_REPORT_LIMIT) return engine::Json::object();
  engine::JsonParseResult parsed = engine::json_parse(text, 2);
  if (!parsed.ok() || !parsed.value->is_object()) return engine::Json::object();
  for (const engine::Json& value : *parsed.value) {
    // One nested array or object rejects the whole report, not just that entry.
    if (value.is_structured()) return engine::Json::object();
  }
  // Parsing can lengthen a text (an exponent written out), so the bound holds for what is sent.
  if (engine::json_write(*parsed.value).size() > COMPANION_REPORT_LIMIT)
    return engine::Json::object();
  return std::move(*parsed.value);
}

}  // namespace dev::playtest
