#pragma once
// The plush look's stage: the painted landscape behind the board (hills, a rainbow, clouds,
// stars and two mascots swinging slowly), which stands still on screen while the board shakes,
// the painted board and tray pictures, and the cushions under the best score, the score heart,
// the combo badge and the settings gear. The look layers make it at start-up and sync it every
// frame; it builds its pictures the first time the look shows and only shows or hides them
// after that, each read at the size it is drawn (a half-size copy, or for the hills, board
// and tray a copy fitted to the screen's pixels). Leaving the look gives the interface its crown and
// gear glyph back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/play_context.hpp"
#include "themes/art/cut_out_picture.hpp"
#include "themes/pluesch/plush_rules.hpp"

namespace themes::plush {

class PlushStage : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = -18;
  // Inside the stage: the front sprites, the tray and the board picture above the scenery.
  static constexpr int FRONT_Z = 12;
  static constexpr int TRAY_Z = 13;
  static constexpr int BOARD_Z = 14;

  explicit PlushStage(const play::PlayContext& context);

  // Decodes the stage's pictures and the fabrics side by side ahead of the look's first frame
  // (the idle warm-up before a switch); the stage's own preparation finds them decoded.
  static void warm();
  // The same on a worker, started ahead of the round that brings the look in; `warm` then finds
  // the pixels made, or waits for the worker to finish them.
  static void prefetch();

  // `cover` (the board's wells) is drawn over the board picture and paints what `opaque`
  // gives fully opaque: the picture leaves that out. Before the stage first shows. While the
  // board shows its copy on the pixels, the stage hands `underlay` the copy's part under the
  // wells (texture, rect in the cover's units, texels; null for none), which the wells draw
  // inside their own picture.
  using Underlay = std::function<void(std::shared_ptr<engine::Texture>, engine::Rect2, engine::Rect2)>;
  void add_board_cover(const engine::CanvasItem& cover,
                       std::function<std::vector<engine::Rect2>()> opaque, Underlay underlay = {});
  // The board cover changed since this frame's sync: the picture follows at once.
  void update_board_holes();

  // Every frame: `view_rect` is the view in the game node's units (grown by 3 units on every
  // side, where it stands with the shake); `moving` the round is in play and not over.
  void sync(engine::Rect2 view_rect, double delta, bool moving);

  // --- for tests and tools ---
  bool prepared() const { return backdrop_ != nullptr; }
  engine::Node2D* scenery() const { return scenery_; }
  CutOutPicture* backdrop() const { return backdrop_; }
  engine::TextureRect* sprite(int index) const { return sprites_[std::size_t(index)]; }
  CutOutPicture* art_board() const { return art_board_; }
  engine::TextureRect* tray() const { return tray_; }
  engine::TextureRect* record() const { return record_; }
  engine::TextureRect* heart() const { return heart_; }
  engine::TextureRect* combo() const { return combo_; }
  engine::TextureRect* gear() const { return gear_; }
  const SceneryMotion& motion() const { return motion_; }

 private:
  void prepare();
  void layout_scenery();
  void animate_scenery();
  void update_hud(bool active);
  void fit_combo_cushion();
  // Each picture reads its half-size copy while it is drawn at about half its size or less.
  void fit_resolutions();
  // The hills, board or tray picture, meant for `rect`: drawn smaller than its art and
  // untinted, it shows a copy fitted to the screen's pixels (see fit_on_pixels in the source),
  // else its art.
  struct PixelFit {
    engine::Rect2 made_for;  // on screen
    std::shared_ptr<engine::Texture> copy;
    engine::Rect2 resting;  // on screen, for `quiet` frames
    int quiet = 0;
  };
  void fit_on_pixels(engine::TextureRect& picture, engine::Rect2 rect, PixelFit& fit);
  // Hands the wells the board copy's part under them while the copy shows on the pixels.
  void lay_board_under_wells();
  // A picture of `asset` on `parent`; `picture` is an empty TextureRect or subclass.
  template <typename Picture = engine::TextureRect>
  Picture* make_picture(engine::Node& parent, std::string_view asset,
                        std::unique_ptr<Picture> picture = std::make_unique<Picture>());
  engine::Vector2 shake() const;
  // Where `picture` paints fully opaque in its own units (its opaque bars, a texel in for the
  // linear read): the hills leave it out.
  std::vector<engine::Rect2> opaque_parts(const engine::TextureRect& picture);

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  SceneryMotion motion_;
  SceneryLayout layout_;

  engine::Node2D* scenery_ = nullptr;
  // The hills leave out what the board and tray pictures hide.
  CutOutPicture* backdrop_ = nullptr;
  std::array<engine::TextureRect*, SCENERY_SPRITES> sprites_{};
  // Leaves out what the board's wells paint over.
  CutOutPicture* art_board_ = nullptr;
  const engine::CanvasItem* board_cover_ = nullptr;
  std::function<std::vector<engine::Rect2>()> board_cover_opaque_;
  Underlay board_underlay_;
  bool underlay_given_ = false;
  // The copy and texels last found opaque under the wells (or not).
  std::uint64_t underlay_copy_ = 0;
  engine::Rect2 underlay_texels_;
  bool underlay_opaque_ = false;
  engine::TextureRect* tray_ = nullptr;
  engine::TextureRect* record_ = nullptr;
  engine::TextureRect* heart_ = nullptr;
  engine::TextureRect* combo_ = nullptr;
  engine::TextureRect* gear_ = nullptr;
  // Every picture made, each named after its asset.
  std::vector<engine::TextureRect*> pictures_;
  // In texels, by the serial of the picture shown (a copy made later may take a freed one's
  // address).
  std::map<std::uint64_t, std::vector<engine::Rect2>> opaque_bars_;
  bool was_visible_ = false;
  std::size_t badge_layout_ = 0;
  PixelFit hills_fit_, board_fit_, tray_fit_;
};

}  // namespace themes::plush
