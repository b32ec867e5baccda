#pragma once
// The celebration of the two big moments of a round over the whole screen: the milestone wave
// (the side veil flares, "Combo" and the new level spring in under the praise word, confetti
// bursts from the number) and the board-clear count (a large tile in the look's heart colour
// turning a full turn from the old number of rewarded board clears to the new, with confetti and
// a whole-board pulse). After a wave the combo streak keeps the veil and the edge motifs on at a
// lower strength, pulsing with the score heart, until the combo ends.
//
// A child of the game node above the heads-up display, in the game node's coordinates. It does
// per-frame work only while it celebrates or its veil fades; leaving play or a game over resets
// it at the next frame. Between celebrations it has the next wave's lettering stamped ahead:
// in the first frames of a look (which pay the look's first shows anyway) and in idle play,
// so that a wave's own frames upload no glyphs. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas_group.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"
#include "engine/render/label.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/line_clears/ambient_edges.hpp"
#include "feedback/line_clears/celebration_lettering.hpp"
#include "feedback/line_clears/celebration_rules.hpp"
#include "feedback/line_clears/confetti.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "feedback/line_clears/side_veil.hpp"
#include "play/play_context.hpp"

namespace game {
class BoardTile;
}

namespace line_clears {

inline constexpr const char* COUNT_SHADE_SHADER = "feedback/line-clears/celebration/count_shade";

class MajorClearFeedback final : public engine::Node2D {
 public:
  // What the game hands over: its interface typeface for the count, the Retro look's pixel
  // face (asked for on first use) and the seed of the confetti (a seeded run throws the same confetti every time).
  struct Services {
    std::shared_ptr<engine::Font> count_font;
    std::function<std::shared_ptr<engine::Font>()> pixel_font;
    std::uint64_t seed = 0;
  };

  MajorClearFeedback(const play::PlayContext& context, int z_index, Services services);

  // A milestone wave or a board-clear count (`all_clear`), from `previous` to `level`.
  void celebrate(int previous, int level, bool all_clear);
  bool is_celebrating() const { return life_ > 0.0f && age_ < life_; }
  // The combo ended: the celebration ends and its veil fades by itself.
  void break_streak();
  // The reward visuals are reset with the round.
  void round_reset() { reset(); }

  // Stops everything at once and hides the node.
  void reset();

  // --- for tests, the tool and the benchmark ---
  bool streak() const { return streak_; }
  bool board_clear() const { return board_clear_; }
  float age() const { return age_; }
  float life() const { return life_; }
  float pop() const { return pop_; }
  float strength() const { return strength_; }
  float veil_width() const { return veil_width_; }
  int previous_count() const { return previous_; }
  int current_count() const { return current_; }
  const CelebrationPalette& palette() const { return palette_; }
  engine::Color tile_color() const { return tile_color_; }
  const SideVeil& veil() const { return *veil_; }
  const AmbientEdges& ambient() const { return *ambient_; }
  Confetti& particles() const { return *particles_; }
  const ClearPulse& board_pulse() const { return *board_pulse_; }
  const engine::CanvasGroup& group() const { return *group_; }
  const Lettering& lettering() const { return *lettering_; }
  const engine::Node2D& tile_pivot() const { return *tile_pivot_; }
  game::BoardTile* tile() const { return tile_; }
  const engine::ColorRect& tile_shade() const { return *tile_shade_; }
  const engine::ShaderMaterial& tile_shade_paint() const { return *shade_paint_; }
  const engine::Label& tile_value() const { return *tile_value_; }

 protected:
  void _process(double delta) override;

 private:
  void apply_palette();
  void prepare_lettering(int level);
  // While a frame draws, out of a wave: the next wave's lettering made ahead.
  void process_ahead();
  void stamp_lettering_ahead();
  void prepare_count_tile();
  void update(float dt);
  void update_count_tile();
  engine::Rect2 screen_rect() const;
  std::shared_ptr<engine::Font> pixel_face();

  const play::PlayView& view_;
  play::Components& components_;
  Services services_;
  std::shared_ptr<engine::Font> combo_face_;
  std::shared_ptr<engine::Font> pixel_face_;
  bool pixel_face_tried_ = false;

  SideVeil* veil_ = nullptr;
  AmbientEdges* ambient_ = nullptr;
  Confetti* particles_ = nullptr;
  ClearPulse* board_pulse_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
  Lettering* lettering_ = nullptr;
  engine::Node2D* tile_pivot_ = nullptr;
  game::BoardTile* tile_ = nullptr;
  engine::ColorRect* tile_shade_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> shade_paint_;
  engine::Label* tile_value_ = nullptr;

  bool streak_ = false;
  float strength_ = 0.0f;
  float veil_width_ = VEIL_WIDTH;
  float atmosphere_time_ = 0.0f;
  float age_ = 0.0f, life_ = 0.0f, pop_ = 0.0f;
  int previous_ = 0, current_ = 0;
  bool board_clear_ = false;
  bool reduced_board_clear_ = false;
  bool reduced_ = false;
  bool emitted_ = false, turn_started_ = false;
  bool veil_visible_ = false, confetti_visible_ = false;
  CelebrationLook look_;
  int look_id_ = -1;
  CelebrationPalette palette_{};
  themes::RewardColors rewards_{};
  std::shared_ptr<engine::Texture> plush_star_;
  std::shared_ptr<engine::Font> count_face_;
  engine::Color shown_contour_;
  engine::Color tile_color_;
  std::shared_ptr<engine::Texture> edge_motif_;
  std::string shown_count_;
  int arrived_look_ = -2;        // the look of the frames that stamp ahead idle or not
  bool arrival_ = false;         // still in those frames
  std::string stamped_ahead_;    // the wave whose lettering is made
};

}  // namespace line_clears
