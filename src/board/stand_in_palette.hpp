#pragma once
// STAND-IN: the board-look catalog (looks issue) replaces this with the current look's palette.
// Until then start boards and the playout tool colour cells from these five fixed colours.

#include <array>

#include "engine/core/math.hpp"

namespace board {

inline constexpr std::array<engine::Color, 5> STAND_IN_LOOK_PALETTE = {
    engine::Color::hex_rgb(0xF25C54), engine::Color::hex_rgb(0xF7B267),
    engine::Color::hex_rgb(0x4ECDC4), engine::Color::hex_rgb(0x5B8DEF),
    engine::Color::hex_rgb(0xB07CF2),
};

}  // namespace board
