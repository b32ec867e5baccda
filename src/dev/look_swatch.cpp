/*
 * Paints one board look as a fixed 249 x 272 picture, using only canvas calls. The constructor
 * takes the look record and works out its frame style once; each _draw then works from those
 * stored values and changes none of them. Painting runs from back to front: the gradient with its
 * two text lines, then the framed board, then the chips placed relative to the frame's lower edge.
 * The layout is in absolute units, so a change to the cell or inset constants moves the board and
 * everything below it.
 */
#include "dev/look_swatch.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/style_box.hpp"

namespace dev {
namespace {

using engine::Color;
using engine::HorizontalAlignment;
using engine::Rect2;
using engine::Vector2;

constexpr int BOARD_COLUMNS = 5;
constexpr int BOARD_ROWS = 3;
constexpr float CELL = 30.0f;
constexpr float CELL_GAP = 4.0f;
constexpr float CELL_RADIUS = 6.0f;
constexpr float BOARD_INSET = 12.0f;
constexpr float LABEL_SIZE = 17.0f;
constexpr float DETAIL_SIZE = 12.0f;

// Palette slots of the lower two rows (-1: empty), so placed cells read against empty ones.
constexpr std::array<int, BOARD_COLUMNS * 2> LOWER_CELLS{-1, 0, 1, -1, -1, 2, -1, -1, 3, 4};

// Gives "#RRGGBB" without alpha. Channels are clamped first, so a value above 1 prints as FF and
// each channel stays at two digits; 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string hex(const Color& c) {
  const auto byte = [](float v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  // Exactly seven characters and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// Carries the frame record over field by field into the style box the canvas can draw. A field
// added to FrameStyle shows on the sheet only once it is copied here too.
engine::StyleBoxFlat frame_box(const themes::FrameStyle& frame) {
  engine::StyleBoxFlat box;
  box.bg_color = frame.fill;
  box.set_corner_radius_all(frame.corner_radius);
  box.set_border_width_all(static_cast<float>(frame.border_width));
  box.border_color = frame.border;
  box.border_blend = frame.border_blend;
  box.shadow_color = frame.shadow_color;
  box.shadow_size = static_cast<float>(frame.shadow_size);
  box.shadow_offset = frame.shadow_offset;
  box.shadow_core_covered = frame.shadow_core_covered;
  return box;
}

void rounded_square(engine::CanvasDrawing& canvas, const Rect2& rect, float radius,
                    const Color& color) {
  canvas.draw_rounded_rect(rect, {radius, radius, radius, radius}, color);
}

}  // namespace

// The frame is resolved here rather than in _draw, so frame_style() already answers before the
// first drawing.
LookSwatch::LookSwatch(int look_id, const themes::BoardLook& look, bool switched_off)
    : look_id_(look_id),
      look_(look),
      frame_(themes::_style_board_frame(look_id, look, look.frame, look.edge)),
      switched_off_(switched_off) {
  set_custom_minimum_size({LOOK_SWATCH_WIDTH, LOOK_SWATCH_HEIGHT});
  set_size({LOOK_SWATCH_WIDTH, LOOK_SWATCH_HEIGHT});
}

void LookSwatch::_draw() {
  draw_backdrop();
  // With the present constants: 5 * 30 + 4 * 4 + 2 * 12 = 190 wide and, on the next line, 3 * 30 +
  // 2 * 4 + 2 * 12 = 122 high. The frame therefore starts at x 29.5 and spans y 62 to 184, which
  // puts the chips at y 200.
  const float board_width = BOARD_COLUMNS * CELL + (BOARD_COLUMNS - 1) * CELL_GAP + 2 * BOARD_INSET;
  const float board_height = BOARD_ROWS * CELL + (BOARD_ROWS - 1) * CELL_GAP + 2 * BOARD_INSET;
  const Rect2 frame_rect{{(LOOK_SWATCH_WIDTH - board_width) / 2.0f, 62.0f},
                         {board_width, board_height}};
  draw_board(frame_rect);
  draw_chips(frame_rect.position.y + frame_rect.size.y + 16.0f);
}

void LookSwatch::draw_backdrop() {
  // The stage backdrop runs from `top` down to `bottom`.
  const Vector2 corners[] = {{0, 0},
                             {LOOK_SWATCH_WIDTH, 0},
                             {LOOK_SWATCH_WIDTH, LOOK_SWATCH_HEIGHT},
                             {0, LOOK_SWATCH_HEIGHT}};
  // Colours pair with corners by index. The first two corners are the upper edge and the last two
  // the lower one, so the gradient runs straight down; reordering one list alone would tilt it.
  const Color colors[] = {look_.top, look_.top, look_.bottom, look_.bottom};
  draw_polygon(corners, colors);

  const std::string title = std::to_string(look_id_) + " · " + std::string(look_.name);
  draw_string(nullptr, {12, 26}, title, HorizontalAlignment::Left, LOOK_SWATCH_WIDTH - 24,
              LABEL_SIZE, look_.ink);
  draw_string(nullptr, {12, 46}, hex(look_.top) + " → " + hex(look_.bottom),
              HorizontalAlignment::Left, LOOK_SWATCH_WIDTH - 24, DETAIL_SIZE, look_.muted);
}

void LookSwatch::draw_board(const Rect2& frame_rect) {
  draw_style_box(frame_box(frame_), frame_rect);
  const Vector2 origin = frame_rect.position + Vector2(BOARD_INSET, BOARD_INSET);
  // Columns and rows count from 0 at the inner top left corner; the step is cell plus gap, so
  // column 2 starts 68 to the right of the origin.
  const auto cell_rect = [&](int column, int row) {
    return Rect2{origin + Vector2(column * (CELL + CELL_GAP), row * (CELL + CELL_GAP)),
                 {CELL, CELL}};
  };
  const int colours = look_.palette.size();
  // Top row: every palette colour in order, empty cells after a short palette.
  for (int column = 0; column < BOARD_COLUMNS; ++column) {
    const Color fill = column < colours ? look_.palette[column] : look_.empty;
    rounded_square(*this, cell_rect(column, 0), CELL_RADIUS, fill);
  }
  for (int i = 0; i < static_cast<int>(LOWER_CELLS.size()); ++i) {
    const int slot = LOWER_CELLS[static_cast<std::size_t>(i)];
    // The modulo lets a short palette fill every placed cell: with three colours, slot 3 takes
    // colour 0 and slot 4 takes colour 1. The test for an empty palette has to come first, since a
    // modulo by zero is undefined.
    const Color fill = slot < 0 || colours == 0 ? look_.empty : look_.palette[slot % colours];
    // Index 8 lands in column 3 of row 2; the added 1 skips the palette row above.
    rounded_square(*this, cell_rect(i % BOARD_COLUMNS, 1 + i / BOARD_COLUMNS), CELL_RADIUS, fill);
  }
}

void LookSwatch::draw_chips(float top) {
  const float chip_height = 22.0f;
  const Rect2 accent{{12, top}, {22, chip_height}};
  rounded_square(*this, accent, 5.0f, look_.accent);
  draw_string(nullptr, {40, top + 16}, "Akzent " + hex(look_.accent), HorizontalAlignment::Left, -1,
              DETAIL_SIZE, look_.ink);

  // The light flag: a pale or a dark chip with the text colour the look pairs with it.
  const Rect2 light{{164, top}, {73, chip_height}};
  // The chip spans x 164 to 237, which leaves the same margin of 12 on the right as the accent
  // chip has on the left.
  rounded_square(*this, light, 11.0f,
                 look_.light ? Color(0.97f, 0.97f, 0.95f) : Color(0.10f, 0.10f, 0.12f));
  draw_string(nullptr, {light.position.x, top + 16}, look_.light ? "hell" : "dunkel",
              HorizontalAlignment::Center, light.size.x, DETAIL_SIZE,
              look_.light ? Color::hex_rgb(0x20203E) : Color::hex_rgb(0xF9FDFF));

  char frame_text[64];
  // The temporary string from hex() lives until the call ends, so its c_str() is valid here.
  // snprintf cuts a text that would not fit the buffer.
  std::snprintf(frame_text, sizeof frame_text, "Rahmen r%g · b%d · %s", frame_.corner_radius,
                frame_.border_width, hex(frame_.border).c_str());
  draw_string(nullptr, {12, top + 46}, frame_text, HorizontalAlignment::Left,
              LOOK_SWATCH_WIDTH - 24, DETAIL_SIZE, look_.muted);

  if (switched_off_) {
    // The look switch never shows this look; the record is drawn all the same.
    const Rect2 badge{{LOOK_SWATCH_WIDTH - 104, 6}, {96, 20}};
    // Painted last, so it lies on top of the title line where a long name reaches x 145.
    rounded_square(*this, badge, 10.0f, Color::hex_rgb(0xC62828));
    draw_string(nullptr, {badge.position.x, badge.position.y + 15}, "ausgeschaltet",
                HorizontalAlignment::Center, badge.size.x, DETAIL_SIZE, Color(1, 1, 1));
  }
}

}  // namespace dev
