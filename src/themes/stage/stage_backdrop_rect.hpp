#pragma once
// The stage backdrop's rectangle: the full-screen quad the stage material is drawn on, minus a
// hole where the board's opaque frame is sure to paint over it. A full-screen shader costs
// every pixel it covers on a software rasteriser; the pixels under the frame are never seen.
// The rows below the clarity band, where the backdrop shows only its quiet colours, can be left
// to a child wearing a cheaper material that paints the same there.

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes {

// Whether `stage` has a program for the pixels above its clarity band and outside its board
// cover, where every pixel shows full detail: the `above_band` one (Neon, Apricot, Holo, the
// water, Vezodarer, the glazed wall) or the shared stage's `unmirrored` 2 (but on the Chrome
// floor, where it would leave out the mirror: there only round the mirror's parts).
bool has_band_free_program(const engine::ShaderMaterial& stage);

class StageBackdropRect final : public engine::ColorRect {
 public:
  // The program of the quiet rows in the look's quiet colours.
  static constexpr std::string_view QUIET_SHADER = "themes/shared/stage_quiet";

  StageBackdropRect();

  // The part of the rectangle left undrawn, in its own coordinates; nullopt draws it whole. A
  // hole that does not lie wholly inside the rectangle (above the quiet rows) is ignored.
  void set_hole(std::optional<engine::Rect2> hole);
  const std::optional<engine::Rect2>& hole() const { return hole_; }

  // The rows from `top` down (its own coordinates) are drawn by `quiet_rows()` instead, in this
  // rectangle's colour and the child's own material; nullopt (or a top outside the rectangle)
  // draws them here. Takes the rectangle's size and colour as they are now.
  void set_quiet_top(std::optional<float> top);
  std::optional<float> quiet_top() const;
  engine::Control& quiet_rows() const;

  // Leaves the rows below the clarity band of `stage` (the material this rectangle wears, or
  // null while it is hidden) to the quiet rows in the quiet program, fed from `stage`'s quiet
  // colours and Chrome mirror, when `stage` is a backdrop that paints only those there (the
  // shared stage, Neon, Apricot, Holo, the water and Vezodarer); else draws them here.
  // `viewport` is the screen's size in pixels. Call it once the frame's parameters and this
  // rectangle's place are set.
  void sync_quiet_rows(const engine::ShaderMaterial* stage, engine::Vector2 viewport);

  // Leaves the detail rows outside `mirror_parts` (screen pixels; where the Chrome floor's
  // mirror picture may hold anything, overlapping or not) to `plain_rows()`, which wears a copy
  // of `stage` without the mirror read. nullopt, a hole or a stage without a mirror draws them
  // all here. Without mirror parts, a stage with a band-free program (has_band_free_program)
  // has the rows above its clarity band and board cover drawn by `plain_rows()` in that program
  // instead. Call it after sync_quiet_rows().
  void sync_plain_rows(const engine::ShaderMaterial* stage,
                       std::optional<std::vector<engine::Rect2>> mirror_parts);
  engine::Control& plain_rows() const;
  // Those of the plain rows above the clarity band on the Chrome floor (this rectangle's
  // coordinates), drawn in the stage's program without the mirror, the band, the cover and the
  // quiet colour; empty otherwise.
  const std::vector<engine::Rect2>& band_free_plain_rows() const;
  // What the plain rows draw in the `above_band` program: the rows down to `end`, less `cover`
  // (the board cover grown to whole pixels, drawn here with the band's rows) if it is set.
  struct BandFree {
    float end = 0.0f;
    std::optional<engine::Rect2> cover;
    bool operator==(const BandFree&) const = default;
  };
  const std::optional<BandFree>& band_free() const { return band_free_; }
  // A backdrop whose costly detail lies in a band round the board (the pencilled frame on the
  // paper: a program of `frame_part` 1 paints the same everywhere outside the band of its
  // `frame_reach` and `frame_clear` boxes) draws only that band here and the rest of itself in
  // the plain rows, in that program. In this rectangle's coordinates; nullopt otherwise.
  struct FrameBand {
    engine::Rect2 reach;
    engine::Rect2 clear;
    bool operator==(const FrameBand&) const = default;
  };
  const std::optional<FrameBand>& frame_band() const { return frame_band_; }
  // The parts of the band-free plain rows that some of the Neon backdrop's live rings of light
  // cannot reach, each drawn in a program that runs only those that can (the rasteriser works
  // out every ring a program holds on every pixel, reached or not), on a grid of `kRingTile`
  // screen pixels; the plain rows keep the parts every ring may reach. By the mask of the rings
  // each part runs (bit i the live ring i).
  static constexpr float kRingTile = 64.0f;
  // The fewest screen pixels the parts of one set of rings must cover to be drawn apart.
  static constexpr float kRingPartLeast = 4.0f * kRingTile * kRingTile;
  const std::vector<std::pair<unsigned, std::vector<engine::Rect2>>>& ring_parts() const {
    return ring_parts_;
  }

  // The quiet rows outside the mirror's parts on the Chrome floor, in the quiet program without
  // the mirror read (the quiet rows keep the parts); empty otherwise.
  engine::Control& unmirrored_quiet_rows() const;

  // While a picture of it stands in for it (StillBackdropPicture), it draws nothing itself and
  // stays shown, so the stage still counts as showing.
  void set_stood_in(bool stood_in);
  bool stood_in() const { return stood_in_; }
  // While it is stood in, the rows from `rows.x` to `rows.y` (its own coordinates) that the
  // picture leaves to it are still drawn, by it and its rows alike; nullopt draws none.
  void set_live_rows(std::optional<engine::Vector2> rows);
  const std::optional<engine::Vector2>& live_rows() const { return live_rows_; }

 protected:
  void _draw() override;

 private:
  class Rows;
  std::optional<engine::Rect2> hole_;
  std::optional<float> quiet_top_;
  bool stood_in_ = false;
  std::optional<engine::Vector2> live_rows_;
  // The rows drawn: all (nullopt) unless stood in, then only the live ones.
  std::optional<engine::Vector2> _drawn_rows() const;
  void _redraw_all();
  // What is drawn here while the plain rows draw the rest, in this rectangle's coordinates.
  std::optional<std::vector<engine::Rect2>> mirror_parts_;
  // What the plain rows draw in the band-free program, same coordinates.
  std::optional<BandFree> band_free_;
  std::optional<FrameBand> frame_band_;
  std::optional<FrameBand> _frame_band(const engine::ShaderMaterial* stage, bool upright) const;
  engine::Vector2 viewport_;
  std::optional<BandFree> _band_free_rows(const engine::ShaderMaterial* stage,
                                          const engine::Transform2D& to_local, bool upright) const;
  void _draw_ring(const engine::Rect2& ring, const engine::Rect2& hole, engine::Color color);
  // The mirror's parts (same coordinates) the quiet rows are cut by, while the Chrome floor has
  // them.
  std::optional<std::vector<engine::Rect2>> quiet_parts_;
  void _lay_quiet_rows();
  void _split_quiet_rows(const std::optional<std::vector<engine::Rect2>>& mirror_parts,
                         const engine::Transform2D& to_local, bool upright);
  Rows* quiet_ = nullptr;
  Rows* quiet_unmirrored_ = nullptr;
  Rows* plain_ = nullptr;
  Rows* band_free_plain_ = nullptr;
  // The rows of the ring parts, one a mask of rings (but the whole set), and their materials.
  std::vector<Rows*> ring_rows_;
  std::vector<std::shared_ptr<engine::ShaderMaterial>> ring_materials_;
  std::vector<std::pair<unsigned, std::vector<engine::Rect2>>> ring_parts_;
  // Moves the parts of `plain` (drawn in `plain_material_`) that not every live ring reaches
  // to the ring rows, and hands those their programs.
  void _cut_by_rings(std::vector<engine::Rect2>& plain, const engine::Transform2D& to_local);
  std::shared_ptr<engine::ShaderMaterial> plain_material_;
  std::shared_ptr<engine::ShaderMaterial> band_free_plain_material_;
  std::optional<float> _unmirrored_band_free_end(const engine::ShaderMaterial& stage,
                                                 const engine::Transform2D& to_local) const;
  std::shared_ptr<engine::ShaderMaterial> quiet_material_;
  std::shared_ptr<engine::ShaderMaterial> quiet_unmirrored_material_;
};

}  // namespace themes
