/*
 * Checks the master volume on a bare mixer and the interface font on a small control tree. Neither
 * test needs a game or a renderer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/mixer.hpp"
#include "engine/render/button.hpp"
#include "engine/render/font.hpp"
#include "engine/render/label.hpp"
#include "game/style/interface_font.hpp"
#include "game/style/master_volume.hpp"

namespace game {
namespace {

// Muting is a flag beside the volume, not a volume of zero: after muting and unmuting, the bus
// still holds 0.8, which is 20 * log10(0.8) = -1.938 dB.
TEST(MasterVolume, MuteTwiceRestoresTheMasterBus) {
  engine::Mixer mixer;
  apply_volume(mixer, false);
  EXPECT_FLOAT_EQ(mixer.bus_volume(engine::kMasterBus), 0.8f);
  EXPECT_FALSE(mixer.is_bus_muted(engine::kMasterBus));
  apply_volume(mixer, true);
  EXPECT_TRUE(mixer.is_bus_muted(engine::kMasterBus));
  apply_volume(mixer, false);
  EXPECT_FALSE(mixer.is_bus_muted(engine::kMasterBus));
  EXPECT_NEAR(linear_to_db(mixer.bus_volume(engine::kMasterBus)), -1.938f, 1e-3f);
}

TEST(InterfaceFont, OneFontForTheWholeSubtree) {
  const std::shared_ptr<engine::Font> font = interface_font();
  ASSERT_NE(font, nullptr);
  // Compares pointers: a second call must hand out the same font object, not an equal one.
  EXPECT_EQ(interface_font(), font);
  // Weight and width are checked only if the font is a VectorFont; with another kind of font this
  // part is passed over.
  if (auto* vector = dynamic_cast<engine::VectorFont*>(font.get())) {
    EXPECT_EQ(vector->variation().weight, INTERFACE_FONT_WEIGHT);
    EXPECT_EQ(vector->variation().width, INTERFACE_FONT_WIDTH);
  }
  engine::Control root;
  auto* label = root.add_child(std::make_unique<engine::Label>("x"));
  auto* box = root.add_child(std::make_unique<engine::Control>());
  // Sits one level deeper than the label, so the test fails if the font reaches only the root's
  // direct children.
  auto* button = box->add_child(std::make_unique<engine::Button>());
  apply_interface_font(root);
  EXPECT_EQ(root.get_theme_font(), font);
  EXPECT_EQ(label->get_theme_font(), font);
  EXPECT_EQ(button->get_theme_font(), font);
}

}  // namespace
}  // namespace game
