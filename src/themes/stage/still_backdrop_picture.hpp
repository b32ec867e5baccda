#pragma once
// A stage backdrop that draws the same pixels while its material's parameters and its place
// stay (one without a clock of its own, such as the ceramic wall) drawn once into a picture of
// the screen, which later frames copy texel for pixel instead of running its shader on every
// pixel. The picture is drawn from a copy of the backdrop rectangle that wears the same
// material; while anything it depends on changes (the board frame's burst, the clarity band,
// a shake that moves the rectangle) the backdrop is drawn directly, and a new picture is made
// once it has rested a few frames (while the host it lives in is carried by the board's shake,
// not before the host has rested too: the picture made before waits for its return). Outside the rectangle's hole (where the board frame paints
// over everything) the copy covers the same pixels the backdrop would. The copy wears the
// backdrop's own material, so it draws whatever the frame's last sync left there: a picture
// asked for by an earlier sync of the frame (a placement syncs the stage several times) whose
// backdrop then changed is taken back before it is drawn. A backdrop that can tell which rows
// a change of its parameters reaches (the glazed wall: those its clarity band moves through)
// keeps its picture for the other rows meanwhile and draws only those, and its next picture
// draws only those over the last one; the picture goes first in the frame, so its copy finds
// nothing to wait for.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

class StageBackdropRect;

class StillBackdropPicture {
 public:
  // Frames the backdrop must rest unchanged before its picture is made: an animation that
  // changes it every frame keeps drawing it directly. The wall's changes come as single steps
  // (a lift moves the clarity band) or runs of a few frames (the board frame's burst), so the
  // second frame of the same look is the first that is sure to be worth a picture.
  static constexpr int kQuietFrames = 2;
  // Frames the host (the node the backdrop lives in) must rest, once moved, before a picture
  // replaces the one made: the board's shake carries the host and brings it back within a few
  // frames, turning on whole pixels, so it can stand still for a frame or two on the way, and a
  // picture made there would be thrown away and the old one made again at rest.
  static constexpr int kHostQuietFrames = 6;

  // `live` is a child of `host`; the picture goes right after it, at its z index, and the
  // canvas it is drawn in becomes a child of `host` too. While the picture stands in, `live`
  // stays shown and draws nothing itself.
  StillBackdropPicture(engine::Node& host, StageBackdropRect& live);

  using Parameters = std::map<std::string, engine::ShaderValue, std::less<>>;
  // The screen rows (from x to y, pixels) outside which the backdrop at `to_screen` draws the
  // same with `after` as with `before`; nullopt when the change may reach anywhere.
  using ChangedRows = std::optional<engine::Vector2> (*)(const Parameters& before,
                                                         const Parameters& after,
                                                         const engine::Transform2D& to_screen,
                                                         engine::Vector2i viewport);

  // Each frame once the backdrop's material, place, hole and visibility are set, and again
  // whenever they change within it: `still` whether its material draws the same pixels as long
  // as its parameters stay (false lets the picture go); `viewport` the screen in pixels;
  // `changed_rows`, if the backdrop has one, where a change of its parameters shows.
  void sync(bool still, engine::Vector2i viewport, ChangedRows changed_rows = nullptr);

  bool showing() const;
  // The screen rows drawn live round the picture while a change is shown there; nullopt while
  // the picture stands for everything or for nothing.
  const std::optional<engine::Vector2>& live_rows() const { return live_rows_; }
  int pictures_made() const { return made_count_; }

 private:
  class Picture;
  // Everything the backdrop's pixels depend on.
  struct Look {
    const engine::ShaderMaterial* material = nullptr;
    Parameters parameters;
    engine::Transform2D to_screen;
    engine::Vector2 size;
    engine::Color color;
    std::optional<engine::Rect2> hole;
    engine::Vector2i viewport;
    bool operator==(const Look&) const = default;
  };
  // The look now, or nothing while the picture cannot stand for the backdrop.
  std::optional<Look> look_now(engine::Vector2i viewport) const;
  // A picture of `look`: only the rows changed since the last one, where `changed_rows` tells.
  void make(const Look& look, ChangedRows changed_rows);
  void take_back();
  void draw_live();
  void stand_in();
  // The rows of `look`'s change that must be drawn live (whole screen pixels, possibly none)
  // round the picture of `made_`; nullopt if the change may reach anywhere.
  std::optional<engine::Vector2> rows_to_draw(const Look& look, ChangedRows changed_rows) const;
  // The picture everywhere but `rows` (screen pixels), which the backdrop draws itself.
  void stand_in_around(engine::Vector2 rows);
  void show_picture(const engine::Transform2D& to_screen, std::optional<engine::Vector2> rows);
  void release();

  engine::Node& host_;
  StageBackdropRect& live_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  StageBackdropRect* copy_ = nullptr;
  Picture* picture_ = nullptr;
  std::optional<Look> resting_;  // what the backdrop showed in the frames counted as quiet
  std::optional<Look> made_;     // what the picture shows
  std::vector<engine::Rect2> made_pixels_;  // the screen pixels it holds
  std::optional<engine::Vector2> live_rows_;
  int quiet_ = 0;  // frames, however often each one syncs, once a picture has shown
  bool shown_ = false;  // a picture has been drawn since the backdrop took the stage
  int made_count_ = 0;
  std::uint64_t frame_ = 0, syncs_outside_tree_ = 0;
  std::optional<std::uint64_t> asked_in_;  // the frame whose render draws the picture
  // Where the host stood at the last sync, and the frames it has stood there; where it stood
  // when the picture was made.
  std::optional<engine::Transform2D> host_at_, made_host_;
  int host_quiet_ = 0;
  // Counts the host's resting frames; true while it has moved too lately for a new picture.
  bool host_moving(bool new_frame);
};

}  // namespace themes
