#pragma once
// The look record: the colours, piece palette and flags that describe one board look. Records
// are plain constant values; every look the game derives (variant, display form, pen inks) is a
// copy, so nothing that resolves a look can change the catalog.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"

namespace themes {

using engine::Color;

// #RRGGBB, opaque.
constexpr Color rgb(std::uint32_t hex) {
  return Color::hex_rgb(hex);
}

inline constexpr int PALETTE_MAX = 5;

// The piece colours of a look: 1 to 5 colours, stored inline so records stay constexpr values.
class Palette {
 public:
  constexpr Palette() = default;
  constexpr Palette(std::initializer_list<Color> list) {
    for (const Color& c : list) {
      if (count_ < PALETTE_MAX) colors_[static_cast<std::size_t>(count_++)] = c;
    }
  }

  constexpr int size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr const Color& operator[](int i) const { return colors_[static_cast<std::size_t>(i)]; }
  constexpr Color& operator[](int i) { return colors_[static_cast<std::size_t>(i)]; }
  constexpr const Color* begin() const { return colors_.data(); }
  constexpr const Color* end() const { return colors_.data() + count_; }
  constexpr Color* begin() { return colors_.data(); }
  constexpr Color* end() { return colors_.data() + count_; }
  constexpr std::span<const Color> colors() const {
    return {colors_.data(), static_cast<std::size_t>(count_)};
  }
  // Position of an exact colour, or -1.
  constexpr int find(const Color& c) const {
    for (int i = 0; i < count_; ++i) {
      if (colors_[static_cast<std::size_t>(i)] == c) return i;
    }
    return -1;
  }
  constexpr bool operator==(const Palette&) const = default;

 private:
  std::array<Color, PALETTE_MAX> colors_{};
  int count_ = 0;
};

// `BoardLook`. The twelve keys from `name` to `palette` are mandatory in every displayed record;
// the rest are optional and count as false, 0 or absent.
struct BoardLook {
  std::string_view name{};
  Color top{};
  Color bottom{};
  Color empty{};
  Color frame{};
  Color edge{};
  Color ink{};
  Color muted{};
  Color accent{};
  Color depth{};
  bool light = false;
  Palette palette{};

  int lux = 0;  // shared lux material kind: 1 Chrome, 2 Holo, 3 Glitch, 4 Wasser, 5 grey, 6 Relief
  bool toybox = false;
  bool plush = false;
  bool glass = false;
  bool butter = false;
  bool clay = false;
  bool water = false;
  bool relief = false;
  bool aqua = false;
  bool grayscale = false;
  bool mono = false;               // carried by the Neon records; nothing reads it
  bool lumen = false;              // marks the Lumen record; the look is recognised by its id
  std::string_view ui_material{};  // "soft", "mineral", "optical" or "clay"; empty when absent
  std::optional<float> ui_roughness{};
  std::optional<Color> ui_button{};
  std::optional<std::array<Color, 3>> ambient{};  // Neon's backdrop colour cycle, added on merge

  constexpr bool operator==(const BoardLook&) const = default;
};

// A partial record (variant, alternate or colour override): every key it holds replaces the
// record's, the others stay.
struct BoardLookPatch {
  std::optional<std::string_view> name{};
  std::optional<Color> top{};
  std::optional<Color> bottom{};
  std::optional<Color> empty{};
  std::optional<Color> frame{};
  std::optional<Color> edge{};
  std::optional<Color> ink{};
  std::optional<Color> muted{};
  std::optional<Color> accent{};
  std::optional<Color> depth{};
  std::optional<bool> light{};
  std::optional<Palette> palette{};
  std::optional<bool> aqua{};
  std::optional<float> ui_roughness{};
};

constexpr BoardLook merged(BoardLook look, const BoardLookPatch& over) {
  if (over.name) look.name = *over.name;
  if (over.top) look.top = *over.top;
  if (over.bottom) look.bottom = *over.bottom;
  if (over.empty) look.empty = *over.empty;
  if (over.frame) look.frame = *over.frame;
  if (over.edge) look.edge = *over.edge;
  if (over.ink) look.ink = *over.ink;
  if (over.muted) look.muted = *over.muted;
  if (over.accent) look.accent = *over.accent;
  if (over.depth) look.depth = *over.depth;
  if (over.light) look.light = *over.light;
  if (over.palette) look.palette = *over.palette;
  if (over.aqua) look.aqua = *over.aqua;
  if (over.ui_roughness) look.ui_roughness = *over.ui_roughness;
  return look;
}

}  // namespace themes
