#pragma once
// The playtest consent question of the developer build: may Plinvor Dev store what the recorder
// gathers and send it to the development server at a later start? Its texts read in German in
// every interface language; closing it without a button counts as "Ohne Versand spielen".

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/message_dialog.hpp"

namespace dev::playtest {

inline constexpr std::string_view CONSENT_NODE = "DevPlaytestConsent";
inline constexpr std::string_view CONSENT_TITLE = "Diagnose in Plinvor Dev";
inline constexpr std::string_view CONSENT_TEXT =
    "Darf Plinvor Dev Brettstände, Dreiersets, Platzierungen, freiwillige Bewertungen und "
    "technische Diagnosedaten speichern und beim App-Start an den Entwicklungsserver des "
    "Plinvor-Teams senden? Während des Spiels bleiben die Daten auf deinem Gerät. Die normale "
    "App hat eine eigene Einstellung.";
inline constexpr std::string_view CONSENT_ALLOW = "Versand erlauben";
inline constexpr std::string_view CONSENT_DECLINE = "Ohne Versand spielen";
inline constexpr float CONSENT_WIDTH = 620.0f;
inline constexpr float CONSENT_SIDE_ROOM = 32.0f;
inline constexpr float CONSENT_HEIGHT = 290.0f;

// The dialog for a viewport of `viewport` pixels, not yet shown; `answer` gets true for
// "Versand erlauben" and false for every other way it closes.
std::unique_ptr<engine::MessageDialog> make_consent_dialog(engine::Vector2 viewport,
                                                           std::function<void(bool)> answer);

}  // namespace dev::playtest
