#pragma once
// STAND-IN for the front end's translation tables: the interface texts of the records notices
// and of the single-instance check, German source and the five translations, for the engine's
// translation lookup. The front end's text tables take them over and this file goes.

#include <string_view>

#include "engine/os/translation.hpp"

namespace game {

inline constexpr std::string_view SAVE_FAILED_NOTICE =
    "Fortschritt konnte nicht gespeichert werden.";
inline constexpr std::string_view UNREADABLE_RECORDS_NOTICE =
    "Gespeicherter Fortschritt konnte nicht gelesen werden.";
inline constexpr std::string_view ALREADY_RUNNING_NOTICE =
    "Plinvor läuft bereits. Dieses zweite Fenster schließt sich gleich.";

// Every stand-in text in every interface language, and the device's interface language.
engine::Translator stand_in_texts();

}  // namespace game
