/*
 * Fills a given root node with a sample sheet of the engine's controls in fixed states, with
 * German texts. A background and a margin container come first; the margin holds one column, and
 * the title, drawn primitives, cards, colour grid and pictures are added to it in the order they
 * are to appear. The modal dialog is a separate child of the root with its own coordinates. Texts,
 * numbers and colours are constants, so the same tree is built on each call.
 */
#include "engine/render/gallery.hpp"

#include "engine/render/button.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/label.hpp"
#include "engine/render/message_dialog.hpp"
#include "engine/render/number_box.hpp"
#include "engine/render/simple_controls.hpp"

namespace engine {
namespace {

// Primitives drawn straight onto an item.
class PrimitiveStrip : public Control {
 protected:
  void _draw() override {
    // The shapes use fixed coordinates from x 10 to 560, matching the 560 by 90 minimum size that
    // build_render_gallery gives this strip. A shape added further right needs a wider strip.
    const Vector2 wave[] = {{10, 60}, {40, 20}, {70, 60}, {100, 20}, {130, 60}};
    draw_polyline(wave, Color::hex_rgb(0x1A73E8), 4, true);
    const Vector2 star[] = {{180, 10}, {192, 35}, {220, 38}, {198, 55}, {205, 82},
                            {180, 67}, {155, 82}, {162, 55}, {140, 38}, {168, 35}};
    // One colour for each of the star's ten points, in the same order, so the two arrays must keep
    // equal length. Points alternate between tip and inner corner: the inner ones are all orange,
    // the tips switch between yellow and red.
    const Color warm[] = {Color(1, 0.8f, 0),    Color(1, 0.5f, 0), Color(1, 0.2f, 0.2f),
                          Color(1, 0.5f, 0),    Color(1, 0.8f, 0), Color(1, 0.5f, 0),
                          Color(1, 0.2f, 0.2f), Color(1, 0.5f, 0), Color(1, 0.8f, 0),
                          Color(1, 0.5f, 0)};
    draw_polygon(star, warm);
    draw_circle({260, 45}, 30, Color::hex_rgb(0x34A853));
    draw_arc({260, 45}, 36, -1.5f, 2.5f, 32, Color::hex_rgb(0x202124), 3, true);
    // The spots run from x 330 to 418 in steps of 22, while red rises from 0.4 to 0.88 and blue
    // falls from 1.0 to 0.4.
    for (int i = 0; i < 5; ++i)
      draw_soft_spot({330.0f + i * 22, 45}, 18,
                     Color(0.4f + 0.12f * i, 0.3f, 1.0f - 0.15f * i, 0.8f));
    draw_dashed_line({440, 20}, {560, 20}, Color::hex_rgb(0x5F6368), 2, 6);
    draw_rounded_rect({440, 35, 120, 40}, {20, 0, 20, 0}, Color::hex_rgb(0xFBBC04));
    // The outline goes first, at the same position, so that the white fill lands on top of it. The
    // check mark is only in the fill and has no outline.
    draw_string_outline(nullptr, {452, 62}, "Text", HorizontalAlignment::Left, -1, 20, 3,
                        Color::hex_rgb(0x202124));
    draw_string(nullptr, {452, 62}, "Text ✓", HorizontalAlignment::Left, -1, 20,
                Color::hex_rgb(0xFFFFFF));
  }
};

// Builds a new box on each call, so changing the style of one card leaves the other alone.
std::shared_ptr<StyleBoxFlat> card_style() {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color::hex_rgb(0xFFFFFF);
  style->set_corner_radius_all(14);
  style->shadow_color = Color(0, 0, 0, 0.18f);
  style->shadow_size = 8;
  style->shadow_offset = {0, 3};
  style->content_margin = {16, 12, 16, 12};
  return style;
}

Label* heading(Node* parent, std::string_view text) {
  auto* label = parent->make_child<Label>(text);
  label->set_font_size(20);
  label->set_font_color(Color::hex_rgb(0x202124));
  return label;
}

}  // namespace

// Only adds children and clears nothing first, so a second call on the same root puts a second
// gallery into it.
void build_render_gallery(Node& root) {
  auto* background = root.make_child<ColorRect>(Color::hex_rgb(0xF5F5F6));
  background->set_size({kGalleryWidth, kGalleryHeight});
  auto* margin = root.make_child<MarginContainer>();
  margin->set_margin_all(20);
  auto* column = margin->make_child<VBoxContainer>();
  column->set_separation(14);

  auto* title = column->make_child<Label>("Plinvor · Galerie");
  title->set_font_size(30);
  title->set_font_color(Color::hex_rgb(0x1A237E));
  title->set_outline(4, Color::hex_rgb(0xFFFFFF));
  title->set_shadow(Color(0, 0, 0, 0.25f), {2, 3});
  title->set_horizontal_alignment(HorizontalAlignment::Center);

  auto* strip = column->make_child<PrimitiveStrip>();
  strip->set_custom_minimum_size({560, 90});

  auto* card = column->make_child<PanelContainer>();
  card->set_style(card_style());
  auto* card_column = card->make_child<VBoxContainer>();
  card_column->set_separation(10);
  heading(card_column, "Knöpfe");
  auto* buttons = card_column->make_child<HBoxContainer>();
  buttons->set_separation(10);
  // The row sets four states side by side: plain, switched on, disabled and focused.
  buttons->make_child<Button>("Spielen");
  auto* toggled = buttons->make_child<Button>("Umschalten");
  toggled->set_toggle_mode(true);
  toggled->set_pressed(true, true);
  auto* disabled = buttons->make_child<Button>("Gesperrt");
  disabled->set_disabled(true);
  auto* focused = buttons->make_child<Button>("Fokus");
  focused->grab_focus();
  auto* switches = card_column->make_child<HBoxContainer>();
  switches->set_separation(20);
  auto* on = switches->make_child<SwitchButton>();
  on->set_pressed(true, true);
  switches->make_child<SwitchButton>();
  auto* number = switches->make_child<NumberBox>();
  number->set_range(0, 99);
  // 42 and 7 lie within the ranges set just before them; a narrower range needs a new value too.
  number->set_value_no_signal(42);
  auto* read_only = switches->make_child<NumberBox>();
  read_only->set_range(0, 9);
  read_only->set_value_no_signal(7);
  read_only->set_editable(false);

  auto* text_card = column->make_child<PanelContainer>();
  text_card->set_style(card_style());
  auto* text_column = text_card->make_child<VBoxContainer>();
  heading(text_column, "Beschriftungen");
  auto* wrapped = text_column->make_child<Label>(
      "Ein längerer Text, der umbricht, damit man sieht, wie Zeilen passen. Über ¡Olé! … ×3");
  wrapped->set_autowrap(true);
  wrapped->set_font_color(Color::hex_rgb(0x53555A));
  wrapped->set_custom_minimum_size({500, 0});
  // Chosen for its ß and umlauts, which plain ASCII upper-casing would miss: to_upper turns it
  // into GROSSBUCHSTABEN ÄÖÜ.
  auto* upper = text_column->make_child<Label>("großbuchstaben äöü");
  upper->set_uppercase(true);
  upper->set_font_color(Color::hex_rgb(0xD93025));
  auto* clipped = text_column->make_child<Label>(
      "Dieser Text ist zu lang für seinen Platz und endet mit Punkten");
  clipped->set_clip_text(true);
  clipped->set_text_overrun(TextOverrun::Ellipsis);
  // The text has to stay wider than this, or there is nothing to cut off and no ellipsis to see.
  clipped->set_custom_minimum_size({300, 0});
  clipped->set_h_size_flags(SIZE_SHRINK_BEGIN);
  clipped->set_font_color(Color::hex_rgb(0x202124));

  auto* grid = column->make_child<GridContainer>();
  grid->set_columns(8);
  grid->set_h_separation(2);
  grid->set_v_separation(2);
  // Sixteen cells in eight columns make two rows. The hue moves by 1/16 per cell and ends at
  // 15/16, since 1 would repeat the red of the first cell.
  for (int i = 0; i < 16; ++i) {
    auto* cell =
        grid->make_child<ColorRect>(Color::from_hsv(static_cast<float>(i) / 16.0f, 0.55f, 0.95f));
    cell->set_custom_minimum_size({40, 40});
  }

  auto* pictures = column->make_child<HBoxContainer>();
  pictures->set_separation(12);
  // Starts all white and opaque, then darkens the pixels where x + y is odd. Each pixel has four
  // bytes and only the first three change: pixel (1, 0) sets bytes 4 to 6 to 60 and leaves alpha
  // in byte 7 at 255.
  Image checker = Image::filled(8, 8, 0xFFFFFFFFu);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2)
        for (int c = 0; c < 3; ++c) checker.pixels[(y * 8 + x) * 4 + c] = 60;
  auto texture = Texture::from_image(checker);
  for (StretchMode mode :
       {StretchMode::Scale, StretchMode::Tile, StretchMode::KeepAspectCentered}) {
    auto* picture = pictures->make_child<TextureRect>();
    picture->set_texture(texture);
    picture->set_expand_mode(ExpandMode::IgnoreSize);
    picture->set_stretch_mode(mode);
    picture->set_texture_filter(TextureFilter::Nearest);
    // The picture is square, so in a 60 by 60 box keeping its shape would look the same as
    // stretching it. The 120 by 60 box makes the difference visible.
    picture->set_custom_minimum_size(
        {mode == StretchMode::KeepAspectCentered ? 120.0f : 60.0f, 60});
  }
  auto* scroll = pictures->make_child<ScrollContainer>();
  // A height of 60 leaves 12 for each of the five rows, so rows taller than that need scrolling.
  scroll->set_custom_minimum_size({140, 60});
  auto* list = scroll->make_child<VBoxContainer>();
  for (int i = 0; i < 5; ++i)
    list->make_child<Label>("Zeile " + std::to_string(i + 1))
        ->set_font_color(Color::hex_rgb(0x202124));

  auto* dialog = root.make_child<MessageDialog>();
  dialog->set_title("Hinweis");
  dialog->set_text("Ein modaler Dialog mit umbrochenem Text und zwei Knöpfen.");
  dialog->set_cancel_text("Abbrechen");
  dialog->set_panel_width(360);
  dialog->set_anchors_preset(LayoutPreset::TopLeft);
  // Placed by hand, from y 640 to 900, outside the column's layout. If the column grows past 640,
  // the dialog's area overlaps it.
  dialog->set_position({0, 640});
  dialog->set_size({kGalleryWidth, 260});
  dialog->show();
}

}  // namespace engine
