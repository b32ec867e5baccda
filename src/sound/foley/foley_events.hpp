/*
 * Keys for the tables in recorded_sets.cpp, where ThemeFoley also uses them as file names.
 */
#pragma once
// The event names of the recorded sets, shared by every set that has them.

#include <string_view>

namespace sound::foley {

// ThemeFoley appends ".wav" to the name, so block_aufnehmen plays block_aufnehmen.wav; a changed
// value needs its files renamed too.
inline constexpr std::string_view MENU_PRESS = "menue_anklicken";
inline constexpr std::string_view START_PRESS = "startknopf_antippen";
inline constexpr std::string_view PICKUP = "block_aufnehmen";
inline constexpr std::string_view PLACE = "block_platzieren";
inline constexpr std::string_view PUT_BACK = "block_zurueck";
inline constexpr std::string_view ROUND_START = "rundenstart";
inline constexpr std::string_view GAME_OVER = "spielende";
inline constexpr std::string_view LINE_ERASE_STRAIGHT = "linie_radieren_02_parallel";
inline constexpr std::string_view LINE_ERASE_CURVED = "linie_radieren_03_bogen";
inline constexpr std::string_view BOARD_ERASE_STRAIGHT = "brett_radieren_02_parallel";
inline constexpr std::string_view BOARD_ERASE_CURVED = "brett_radieren_03_bogen";
// Among the sets of recorded_sets.cpp, only the toybox has these two.
inline constexpr std::string_view POINTS = "punkte";
inline constexpr std::string_view WHOLE_BOARD = "ganzes_brett";

}  // namespace sound::foley
