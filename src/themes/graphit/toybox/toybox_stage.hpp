#pragma once
// The toybox stage: the playroom backdrop over the whole screen, the wooden board art around the
// board with its soft cast shadow, the tray art and two pairs of vents beside the score, each
// lit by the stage's lighting shader; and the look's own answers to a drop: the settle of placed
// blocks, their chips, the clear wipe with its chips and the board's bump. The look layers own
// it and sync it every frame; it shows exactly while the current look carries the toybox flag,
// its board, tray and vents only while playing. At rest all of it shows as one still picture;
// while the board bumps, only the board is drawn directly, over a picture of the rest; while a
// shake moves the board, tray and vents, they are drawn directly over a picture of the
// playroom, but for the tray's opaque middle, whose own picture moves with them. A board that
// moves is drawn from a picture of itself lit at rest.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "play/play_context.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace engine {
class Tween;
}

namespace themes::toybox {

class BumpPicture;
class ClearWipe;
class CoveredShadow;
class StillPicture;
class ToyboxBackdrop;
class ToyboxHud;

class ToyboxStage : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = -18;

  explicit ToyboxStage(const play::PlayContext& context);
  ~ToyboxStage() override;

  Tuning tuning;

  // Every frame: `bounds` is the visible area in layout units, `moving` whether motion is
  // allowed (reduced motion off, in play, round not over), `covered` whether an opaque page
  // (the home page) lies over the whole stage, so its playroom need not be drawn.
  void sync(engine::Rect2 bounds, bool moving, bool covered = false);

  // --- a drop ---
  void line_clear(const board::ClearResult& result);
  void placement_chips(const std::vector<int>& cells, engine::Color tint);
  std::shared_ptr<engine::Tween> settle(game::BoardTile& tile);
  void prepare_clear_wipe();
  // The round starts again: a running wipe stops.
  void round_reset();

  // The heads-up dress.
  ToyboxHud& hud() const { return *hud_; }

  // --- for tests and tools ---
  bool prepared() const { return background_ != nullptr; }
  ClearWipe* clear_wipe() const { return clear_wipe_; }
  engine::TextureRect* background() const;
  engine::TextureRect* board_art() const { return board_art_; }
  engine::TextureRect* tray_art() const;
  const std::array<engine::Panel*, 4>& vents() const { return vents_; }
  const engine::StyleBoxFlat* board_shadow() const { return board_shadow_.get(); }
  // The backdrop, board, tray and vents at rest, drawn once (null before the stage shows).
  const StillPicture* still_picture() const { return still_.get(); }
  // The same without the board: what a bump draws under the board it draws directly.
  const StillPicture* ground_picture() const { return ground_still_.get(); }
  // The playroom alone: what a shake draws the rest over.
  const StillPicture* room_picture() const { return room_still_.get(); }
  // The tray art's opaque middle, which a shake moves on whole pixels: the tray draws its rim.
  const StillPicture* tray_core_picture() const { return tray_core_still_.get(); }
  // The board art lit at rest, which it shows while it bumps or a shake carries it.
  const BumpPicture* bump_picture() const { return bump_picture_.get(); }

 private:
  // The backdrop, tray, board and vents, drawn directly or, as a copy, into the still picture.
  // The ground (backdrop, tray and vents, which the board and its shadow never overlap) comes
  // first, so that it can show as a picture of its own under a board that moves.
  struct Parts {
    engine::Node2D* root = nullptr;
    engine::Node2D* ground = nullptr;
    engine::Node2D* room = nullptr;
    ToyboxBackdrop* background = nullptr;
    engine::Control* tray = nullptr;
    ToyboxBackdrop* tray_art = nullptr;
    engine::TextureRect* board_art = nullptr;
    CoveredShadow* board_shadow_panel = nullptr;
    std::shared_ptr<engine::StyleBoxFlat> board_shadow;
    std::array<engine::Panel*, 4> vents{};
  };
  ToyboxBackdrop* build_backdrop(engine::Node& parent);
  Parts build_parts(engine::Node2D& parent, bool with_board);
  void prepare();
  void layout_vents(bool playing);
  void hide_covered_backdrop();
  // The copies take the layout of the parts drawn directly (at rest).
  void lay_out_still_parts(const Parts& copy);
  // What the still picture of the parts depends on besides their place on screen.
  std::vector<float> still_look(bool playing, bool covered) const;
  void sync_room_picture(engine::Rect2 bounds, bool opaque, bool shown);
  void sync_tray_core_picture(bool shown);
  bool board_at_rest() const;
  void bump_board(int lines);
  void set_board_press(float amount);
  void reset_board_press();
  void reset_settling();
  void rest_after_reduced_motion();
  void show_hud(bool active);
  CoveredShadow* cast_shadow(engine::Control& surface, float radius, engine::Vector2 offset,
                             float spread, float opacity);
  feedback::JuiceSink* juice() const;

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;

  engine::Node2D* parts_ = nullptr;
  engine::Node2D* ground_ = nullptr;
  ToyboxBackdrop* background_ = nullptr;
  engine::Control* tray_ = nullptr;
  ToyboxBackdrop* tray_art_ = nullptr;
  engine::TextureRect* board_art_ = nullptr;
  std::array<engine::Panel*, 4> vents_{};
  std::shared_ptr<engine::StyleBoxFlat> board_shadow_;
  CoveredShadow* board_shadow_panel_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> tray_light_;
  std::shared_ptr<engine::Tween> board_press_;
  ClearWipe* clear_wipe_ = nullptr;
  std::unique_ptr<ToyboxHud> hud_;
  std::unique_ptr<StillPicture> still_;
  Parts still_parts_;
  std::unique_ptr<StillPicture> ground_still_;
  Parts ground_parts_;
  std::unique_ptr<StillPicture> room_still_;
  ToyboxBackdrop* room_copy_ = nullptr;
  std::unique_ptr<StillPicture> tray_core_still_;
  Parts tray_core_parts_;
  std::unique_ptr<BumpPicture> bump_picture_;
  // Whether the last sync let the still picture stand for the parts at rest.
  bool still_shown_ = false;
  bool tray_motion_ = false;
  bool reduced_motion_ = false;
};

}  // namespace themes::toybox
