#include "game/effect_warm_up.hpp"

#include <memory>

#include "feedback/energy/energy_nodes.hpp"
#include "feedback/line_clears/ambient_edges.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/side_veil.hpp"
#include "feedback/words/reward_letter_art.hpp"
#include "game/tiles/line_glow.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace game {

namespace {

using engine::BlendMode;
using engine::ShaderSample;
using engine::ShaderSampleForm;

// What nearly every round shows, in the order it first does: the placement's details, the
// line's glow, the combo's vignette and breath, the milestone's veil and motifs, the words.
constexpr ShaderSample SHARED_SAMPLES[] = {
    {feedback::energy::SATISFACTION_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced},
    {LINE_GLOW_SHADER, BlendMode::Add},
    {feedback::energy::VIGNETTE_SHADER},
    {feedback::energy::BORDER_BREATH_SHADER},
    {line_clears::SIDE_VEIL_SHADER},
    {line_clears::EDGE_MOTIF_SHADER},
    {feedback::words::REWARD_LETTER_SHADER},
};

constexpr ShaderSample RETRO_SAMPLES[] = {
    {themes::retro::LCD_TILE},
    {themes::retro::OVERLOAD_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced},
};

// The eraser's rubbed-out layer and crumbs, and the margin snake of the first clear.
constexpr ShaderSample PENCIL_SAMPLES[] = {
    {themes::PencilArt::ERASE_LAYER, BlendMode::Mix, ShaderSampleForm::Instanced},
    {themes::PencilArt::ERASE_DEBRIS, BlendMode::Mix, ShaderSampleForm::Instanced},
    {themes::PencilArt::SNAKE},
};

}  // namespace

std::vector<ShaderSample> effect_shader_samples(int look) {
  std::vector<ShaderSample> out(std::begin(SHARED_SAMPLES), std::end(SHARED_SAMPLES));
  const auto add = [&out](const auto& samples) {
    out.insert(out.end(), std::begin(samples), std::end(samples));
  };
  if (look == themes::RetroTheme::ID) add(RETRO_SAMPLES);
  if (look == themes::PaperTheme::ID) add(PENCIL_SAMPLES);
  // The look's line clears, first shown a few moves into a round.
  for (const std::string_view path : line_clears::effect_shaders(look)) out.push_back({path});
  return out;
}

void EffectWarmUp::tick(engine::Node& host, int look, WarmPace pace) {
  if (++ticks_ == 1) return;  // the game's first frame waits for no compile
  if (canvas_ != nullptr) {
    if (canvas_->needs_update()) return;  // not drawn yet
    for (const std::string_view path : drawing_) made_.insert(path);
    drawing_.clear();
    canvas_->queue_free();
    canvas_ = nullptr;
  }
  if (pace == WarmPace::Hold) return;
  for (const ShaderSample& sample : effect_shader_samples(look)) {
    if (made_.contains(sample.path)) continue;
    if (canvas_ == nullptr) canvas_ = host.add_child(std::make_unique<engine::ShaderWarmCanvas>());
    canvas_->add_child(engine::make_shader_sample(sample));
    drawing_.push_back(sample.path);
    if (pace == WarmPace::One) break;
  }
  if (canvas_ != nullptr) canvas_->request_update();
}

bool EffectWarmUp::made_all(int look) const {
  for (const ShaderSample& sample : effect_shader_samples(look))
    if (!made_.contains(sample.path)) return false;
  return true;
}

}  // namespace game
