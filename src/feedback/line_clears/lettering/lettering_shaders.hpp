#pragma once
// The letter shaders of the clear lettering, loaded once and shared by every caption.

#include <array>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/shader.hpp"

namespace line_clears {

inline constexpr const char* LETTERING_SHADER = "feedback/lettering";
inline constexpr const char* SINGLE_SHADER = "feedback/single_clear";
inline constexpr const char* FACETED_SHADER =
    "feedback/line-clears/apricot-clears/faceted_lettering";

// What the lettering shader draws with until a caption is given colours of its own (cream,
// peach, coral, side tint, depth); the shader file declares the same defaults.
inline constexpr std::array<engine::Color, 5> LETTERING_DEFAULT_COLORS = {
    engine::Color::hex_rgb(0xF8E6FF), engine::Color::hex_rgb(0xBF81EC),
    engine::Color::hex_rgb(0x8850CB), engine::Color::hex_rgb(0x62338E),
    engine::Color::hex_rgb(0x331650)};

// The main atlas's lit faces with side walls and a glint band (slant 0.38).
std::shared_ptr<engine::Shader> lettering_shader();
// The single-line atlas's letters in colours of their own, with a glint (slant 0.26).
std::shared_ptr<engine::Shader> single_clear_shader();
// The Apricot effect's faceted letters.
std::shared_ptr<engine::Shader> faceted_lettering_shader();

}  // namespace line_clears
