/*
 * Maps event names to the sound files of four looks and fetches their samples through a
 * RecordedStore. The path functions only build strings and touch no file; the functions that
 * return a sample pass that path to the store. An event without an entry ends as a null sample,
 * just like a file the store rejects, so callers handle one kind of failure. Line clears of the
 * toybox and Retro sets are chosen by line count and a flag, not by event name.
 */
#include "sound/foley/recorded_sets.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "sound/foley/foley_events.hpp"

namespace sound::foley {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Joins folder and file without a separator, so each FOLDER must end in a slash.
template <std::size_t N>
std::optional<std::string> look_up(const std::array<Entry, N>& table, std::string_view folder,
                                   std::string_view event) {
  for (const auto& [name, file] : table) {
    if (name == event) return std::string(folder) + std::string(file);
  }
  return std::nullopt;
}

// Without a path the store is not asked, so an event the set lacks gives null without the warning
// a missing file causes.
engine::SharedSample load(const std::optional<std::string>& path, RecordedStore& store,
                          RecordedKind kind = RecordedKind::Sample) {
  return path ? store.get(*path, kind) : nullptr;
}

// The array size must match the rows: a spare slot would have an empty name, and an empty event
// would then find the bare folder.
constexpr std::array<Entry, 9> TOYBOX_STREAMS{{
    {MENU_PRESS, "knopf.wav"},
    {START_PRESS, "startknopf.wav"},
    {PICKUP, "aufnehmen.wav"},
    {PLACE, "einrasten.wav"},
    {PUT_BACK, "zurueck.wav"},
    {ROUND_START, "runde.wav"},
    {GAME_OVER, "spielende.wav"},
    {POINTS, "punkte.wav"},
    {WHOLE_BOARD, "ganzes_brett.wav"},
}};
constexpr std::array<std::string_view, 3> TOYBOX_LINE_CLEARS{"clear_1.wav", "clear_2.wav",
                                                             "clear_3.wav"};

constexpr std::array<Entry, 7> RETRO_FOLEY{{
    {MENU_PRESS, "menu.wav"},
    {START_PRESS, "menu.wav"},
    {PICKUP, "pickup.wav"},
    {PLACE, "place.wav"},
    {PUT_BACK, "return.wav"},
    {ROUND_START, "start.wav"},
    {GAME_OVER, "game-over.wav"},
}};

// Names alone are enough here, since ThemeFoley derives the file from the name.
constexpr std::array<std::string_view, 10> THEME_EVENTS{
    PICKUP,         PLACE,       LINE_ERASE_STRAIGHT, LINE_ERASE_CURVED, BOARD_ERASE_STRAIGHT,
    BOARD_ERASE_CURVED, ROUND_START, GAME_OVER,        MENU_PRESS,        START_PRESS};

// These keys differ from the names in foley_events.hpp: "place" is found here, PLACE
// ("block_platzieren") is not.
constexpr std::array<Entry, 7> LUMEN_VOICES{{
    {"start", "pop_start.wav"},
    {"place", "pop_place.wav"},
    {"clear", "pop_clear.wav"},
    {"combo", "pop_combo.wav"},
    {"all_clear", "pop_all_clear.wav"},
    {"game_over", "pop_game_over.wav"},
    {"line_ladder", "pop_line_ladder.wav"},
}};

}  // namespace

std::optional<std::string> ToyboxFoley::path(std::string_view event) {
  return look_up(TOYBOX_STREAMS, FOLDER, event);
}

// A whole board wins over the line count. Otherwise 0 or 1 line gives clear_1, 2 gives clear_2,
// and 3 or more give clear_3. The dereference relies on WHOLE_BOARD having a row in
// TOYBOX_STREAMS.
std::string ToyboxFoley::clear_path(int lines, bool whole_board) {
  if (whole_board) return *path(WHOLE_BOARD);
  const auto index = static_cast<std::size_t>(std::clamp(lines - 1, 0, 2));
  return std::string(FOLDER) + std::string(TOYBOX_LINE_CLEARS[index]);
}

engine::SharedSample ToyboxFoley::stream(std::string_view event, RecordedStore& store) {
  return load(path(event), store);
}

engine::SharedSample ToyboxFoley::clear_stream(int lines, bool whole_board, RecordedStore& store) {
  return store.get(clear_path(lines, whole_board));
}

std::optional<std::string> RetroSound::path(std::string_view event) {
  return look_up(RETRO_FOLEY, FOLDER, event);
}

// A reward wins over the line count; without it 2 or more lines play clear-multi.wav, fewer play
// clear.wav.
std::string RetroSound::clear_path(int lines, bool reward) {
  const std::string_view file = reward ? "all-clear.wav" : lines > 1 ? "clear-multi.wav"
                                                                     : "clear.wav";
  return std::string(FOLDER) + std::string(file);
}

engine::SharedSample RetroSound::foley(std::string_view event, RecordedStore& store) {
  return load(path(event), store);
}

engine::SharedSample RetroSound::clear_stream(int lines, bool reward, RecordedStore& store) {
  return store.get(clear_path(lines, reward));
}

std::optional<std::string> ThemeFoley::path(bool clay, std::string_view event) {
  // The event becomes part of the path, so it must be on the list; otherwise POINTS would turn
  // into a path to punkte.wav.
  if (std::find(THEME_EVENTS.begin(), THEME_EVENTS.end(), event) == THEME_EVENTS.end()) {
    return std::nullopt;
  }
  return std::string(clay ? CLAY : PAPER) + std::string(event) + ".wav";
}

engine::SharedSample ThemeFoley::stream(bool clay, std::string_view event, RecordedStore& store) {
  return load(path(clay, event), store);
}

std::optional<std::string> LumenVoices::path(std::string_view event) {
  return look_up(LUMEN_VOICES, FOLDER, event);
}

engine::SharedSample LumenVoices::voice(std::string_view event, RecordedStore& store) {
  // The kind makes the store check the ladder for whole notes. It counts only on the first load,
  // since the store keeps samples by path.
  const RecordedKind kind = event == "line_ladder" ? RecordedKind::Ladder : RecordedKind::Sample;
  return load(path(event), store, kind);
}

}  // namespace sound::foley
