#include "feedback/line_clears/effect_table.hpp"

#include "feedback/line_clears/chrome/chrome_clears.hpp"
#include "feedback/line_clears/felt/felt_clears.hpp"
#include "feedback/line_clears/glitch/signal_clears.hpp"
#include "feedback/line_clears/holo/holo_clears.hpp"
#include "feedback/line_clears/lettering/lettering_shaders.hpp"
#include "feedback/line_clears/lumen/lumen_clears.hpp"
#include "feedback/line_clears/neon/neon_clears.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/relief/relief_clears.hpp"
#include "feedback/line_clears/retro/retro_clears.hpp"
#include "feedback/line_clears/water/water_clears.hpp"
#include "feedback/line_clears/paper/paper_clears.hpp"
#include "feedback/line_clears/porcelain/ceramic_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"
#include "feedback/line_clears/vezodarer/vezodarer_clears.hpp"
#include "play/stage_layers.hpp"

namespace line_clears {
namespace {

template <class Effect>
EffectEntry made(EffectFamily family) {
  return {family, [] { return std::make_unique<Effect>(); }, {}};
}

// The Lumen clear borrows the light stage's lamps; before the stage exists it runs unlit.
EffectEntry lumen_entry() {
  EffectEntry entry = made<LumenClears>(EffectFamily::Opal);
  entry.attach = [](LineClearEffect& effect, play::StageLayers& stage) {
    themes::lumen::LumenLighting* lighting = stage.lumen_lighting();
    if (lighting != nullptr) static_cast<LumenClears&>(effect).attach_lighting(*lighting);
  };
  return entry;
}

}  // namespace

const EffectTable& effect_table() {
  // By look id, in catalog order.
  static const EffectTable table = {
      {0, made<PorcelainClears>(EffectFamily::Opal)},  // Porzellan
      {1, made<NeonClears>(EffectFamily::Chrome)},  // Neon
      {2, made<ClearProgression>(EffectFamily::Progression)},  // Apricot, three lines and more
      {3, made<FeltClears>(EffectFamily::Felt)},  // Plüsch
      {4, made<OpalClears>(EffectFamily::Opal)},  // Opal
      {5, made<ChromeClears>(EffectFamily::Chrome)},  // Chrome
      {6, made<MotionStudy>(EffectFamily::Opal)},  // Holo
      {7, made<SignalClears>(EffectFamily::Chrome)},  // Glitch
      {8, made<WaterClears>(EffectFamily::Opal)},  // Wasser
      // Lumen: its effect takes the lighting stage's lamps once, at creation, through `attach`.
      {9, lumen_entry()},
      {10, made<ReliefClears>(EffectFamily::Opal)},  // Relief
      {12, made<VezodarerClears>(EffectFamily::Opal)},  // Vezodarer
      {13, made<CeramicClears>(EffectFamily::Opal)},  // Glasierte Keramik
      {14, made<PaperOptions>(EffectFamily::Opal)},  // Bleistift
      {15, made<RetroClears>(EffectFamily::Opal)},  // Retro
  };
  return table;
}

std::vector<std::string_view> effect_shaders(int look) {
  switch (look) {
    case 0:  // Porzellan
      return {SATIN_SHADER, PAINTED_FLOWER_SHADER};
    case 10:  // Relief
      return {SATIN_SHADER};
    case 1:
      return {NEON_SHADER};
    case 2:  // Apricot's clears of three lines and more, its single line's and its words
      return {FACETED_SHADER, SINGLE_SHADER, LETTERING_SHADER};
    case 3:
      return {FELT_LETTERING_SHADER};
    case 4:  // Opal
    case 6:  // Holo
      return {OPAL_SHADER};
    case 5:
      return {CHROME_SHADER};
    case 7:
      return {SIGNAL_SHADER};
    case 8:
      return {WATER_SHEET_SHADER, WATER_LETTERING_SHADER};
    case 12:
      return {VEZODARER_SHADER};
    case 13:
      return {GLAZE_SHADER, BLOSSOM_SHADER};
    case 14:
      return {PAPER_INK_SHADER};
    default:
      return {};
  }
}

}  // namespace line_clears
