#pragma once
// The interface typeface for the game's subtree: the embedded rounded face at weight 600 and
// width 100, set as the default font of the game node and forced onto every label and button
// below it.

#include <memory>

namespace engine {
class Font;
class Node;
class Control;
}  // namespace engine

namespace game {

inline constexpr float INTERFACE_FONT_WEIGHT = 600.0f;
inline constexpr float INTERFACE_FONT_WIDTH = 100.0f;

// The interface font; the same object on every call once built. A damaged embedding reports an
// engine error and yields the fallback font (tried again on the next call).
std::shared_ptr<engine::Font> interface_font();
// Sets the game font as `root`'s default font, then applies it to its labels and buttons.
void apply_interface_font(engine::Control& root);
// Overrides the font of `node` and of every label and button below it.
void apply_font_children(engine::Node& node);

}  // namespace game
