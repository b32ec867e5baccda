#pragma once
// The effects' programs a look can show in play, made in frames nobody waits on (the caller
// says which, and how many each may carry) before the placement, clear or milestone that first
// shows each: its first draw would pay the compile in that frame, tens of milliseconds on the
// software rasteriser without its shader cache. The game's first frame waits for none of them.
// The samples are drawn where the screen's own draws go, beside the screen, while the
// rasteriser fills the frame (shader_warm_canvas.hpp).

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "themes/shared/board_look.hpp"

namespace game {

// How many samples a frame may carry: none, one, or all that are left. `Arrival`, for play
// that is not idle: all that are left on the first such frame of a look (the round's start, a
// look change: play there pays the look's first shows anyway, and all in one frame are one
// slow frame instead of one a move); after it only the lettering atlases as their decodes end.
enum class WarmPace { Hold, One, All, Arrival };

// The shaders the effects of play draw with in `look` (`board` its look as resolved, which picks
// the backdrop's edition), the shared ones first; then the backdrop's programs of each count of
// live rings or ripples, which the first placements show one by one.
std::vector<engine::ShaderSample> effect_shader_samples(int look, const themes::BoardLook& board);

class EffectWarmUp {
 public:
  // Once a frame, with what this frame may carry: hands the look's next samples not made yet
  // to a ShaderWarmCanvas under `host`, drawn at the frame's end; the next call notes them made
  // and frees the canvas.
  // The lettering atlases decoded for the look are uploaded the same way, one sample each, so
  // the look's first clear does not upload two megapixels in its frame; once uploaded, the look's
  // words are drawn through them in a frame of their own. At pace One with all of
  // `look` made, the samples are `next_look`'s (the idle preload's prediction; -1: none).
  void tick(engine::Node& host, int look, const themes::BoardLook& board, WarmPace pace,
            int next_look = -1);
  // A second tick in a frame that ticked already, for a look that came after its tick: never
  // in the game's first frame.
  void tick_again(engine::Node& host, int look, const themes::BoardLook& board, WarmPace pace);
  // Whether every sample of `look` has been drawn.
  bool made_all(int look, const themes::BoardLook& board) const;

 private:
  bool made_all(int look, const std::vector<engine::ShaderSample>& samples) const;
  // The look's words drawn through the lettering atlases at hand, for the screen and for a
  // picture; on a canvas of their own.
  void warm_words(engine::Node& host, int look);
  // The programs play draws through textures, through each kind of texture it draws them with
  // (once those are at hand), at most `left` of them (-1: all); on a canvas of their own.
  void warm_textured(engine::Node& host, int look, const themes::BoardLook& board, int left);

  // What the look draws under its lamps, through the light map and the lamps' loop, on
  // canvases of their own with their own lamps.
  void warm_lamp_lit(engine::Node& host, int look);
  // The canvas for samples drawn lit by a modulation alone, made on first use.
  engine::ShaderWarmCanvas& ambient_canvas(engine::Node& host);
  // The canvas for unshaded samples, made on first use.
  engine::ShaderWarmCanvas& plain_canvas(engine::Node& host);
  // Every warm canvas made and not yet freed.
  std::vector<engine::ShaderWarmCanvas*> canvases() const;

  int ticks_ = 0;
  int arrived_look_ = -2;  // the look of the last Arrival frame
  engine::ShaderWarmCanvas* canvas_ = nullptr;
  engine::ShaderWarmCanvas* ambient_canvas_ = nullptr;
  std::vector<engine::ShaderWarmCanvas*> lamp_canvases_;
  std::vector<std::string> drawing_;  // the samples on `canvas_` and `ambient_canvas_`
  std::set<std::string> made_;        // by shader path and settings; only grows
};

}  // namespace game
