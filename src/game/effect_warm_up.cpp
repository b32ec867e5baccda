#include "game/effect_warm_up.hpp"

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/flow.hpp"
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

engine::Task<> _warm_effect_programs(engine::Node& host, std::vector<ShaderSample> samples,
                                     std::function<WarmPace()> pace,
                                     std::function<void(std::string_view)> made) {
  engine::SceneTree* tree = host.get_tree();
  if (tree == nullptr) co_return;
  // The frame the warm-up starts in is drawn without it.
  co_await engine::frame_drawn(*tree);
  auto* target = host.add_child(std::make_unique<engine::ShaderWarmCanvas>());
  std::size_t next = 0;
  while (next < samples.size()) {
    const WarmPace now = pace();
    if (now == WarmPace::Hold) {
      co_await engine::next_frame(*tree);
      continue;
    }
    const std::size_t end = now == WarmPace::All ? samples.size() : next + 1;
    std::vector<engine::Node*> drawn;
    for (std::size_t i = next; i < end; ++i)
      drawn.push_back(target->add_child(engine::make_shader_sample(samples[i])));
    target->request_update();
    co_await engine::frame_drawn(*tree);
    for (engine::Node* sample : drawn) sample->queue_free();
    for (std::size_t i = next; i < end; ++i) made(samples[i].path);
    next = end;
  }
  target->queue_free();
}

void EffectWarmUp::tick(engine::Node& host, int look, WarmPace pace) {
  pace_ = pace;
  if (running_ || pace == WarmPace::Hold) return;
  std::vector<ShaderSample> samples;
  for (const ShaderSample& sample : effect_shader_samples(look))
    if (!made_.contains(sample.path)) samples.push_back(sample);
  if (samples.empty()) return;
  running_ = true;
  host.call_deferred([this, &host, samples = std::move(samples)] {
    engine::start_flow(host, run(host, samples));
  });
}

engine::Task<> EffectWarmUp::run(engine::Node& host, std::vector<ShaderSample> samples) {
  co_await _warm_effect_programs(
      host, std::move(samples), [this] { return pace_; },
      [this](std::string_view path) { made_.insert(path); });
  running_ = false;
}

}  // namespace game
