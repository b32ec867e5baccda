#pragma once
// The looks' recorded sets: which file plays which event. Each file is loaded once, on its first
// use, through a RecordedStore (the game's own unless a caller hands another); a file that is
// missing or bad gives no sample and the caller falls back. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_sample.hpp"
#include "sound/foley/recorded_store.hpp"

namespace sound::foley {

// The default look's toybox set.
struct ToyboxFoley {
  static constexpr std::string_view FOLDER = "themes/graphit/toybox/audio/";
  // The file of an event of the set, or nullopt when the set lacks it.
  static std::optional<std::string> path(std::string_view event);
  static std::string clear_path(int lines, bool whole_board);

  static engine::SharedSample stream(std::string_view event,
                                     RecordedStore& store = RecordedStore::process_store());
  // "ganzes_brett" for a board clear, else the one-, two- or three-and-more-line clear.
  static engine::SharedSample clear_stream(int lines, bool whole_board,
                                           RecordedStore& store = RecordedStore::process_store());
};

// The Retro look's set: one menu sound serves both presses.
struct RetroSound {
  static constexpr std::string_view FOLDER = "themes/retro-handheld/audio/";
  static std::optional<std::string> path(std::string_view event);
  static std::string clear_path(int lines, bool reward);

  static engine::SharedSample foley(std::string_view event,
                                    RecordedStore& store = RecordedStore::process_store());
  static engine::SharedSample clear_stream(int lines, bool reward,
                                           RecordedStore& store = RecordedStore::process_store());
};

// The pencil and clay looks' sets of the same ten events.
struct ThemeFoley {
  static constexpr std::string_view PAPER = "themes/bleistift/foley/papierknick/";
  static constexpr std::string_view CLAY = "themes/zudev/foley/gummi_schnapp/";
  static std::optional<std::string> path(bool clay, std::string_view event);

  static engine::SharedSample stream(bool clay, std::string_view event,
                                     RecordedStore& store = RecordedStore::process_store());
};

// The Lumen look's seven recorded voices, one per bank event; its ladder is a ladder file.
struct LumenVoices {
  static constexpr std::string_view FOLDER = "themes/lumen/audio/";
  static std::optional<std::string> path(std::string_view event);

  static engine::SharedSample voice(std::string_view event,
                                    RecordedStore& store = RecordedStore::process_store());
};

}  // namespace sound::foley
