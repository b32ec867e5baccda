#include "feedback/line_clears/chrome/chrome_clears.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "feedback/chrome_glyph_metrics.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"

namespace line_clears {

using feedback::smoothstep;

std::shared_ptr<engine::Shader> chrome_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(CHROME_SHADER);
  return shader;
}

void ChromeClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                               std::span<const std::int32_t> rows,
                               std::span<const std::int32_t> columns, float pitch) {
  tier_ = std::clamp(line_count, 1, chrome::TIERS);
  _set_axes(area, rows, columns, pitch);
  seeds_.clear();  // the progression's seeds are not part of this effect
  launch_impact(0, combo_value, area, rows, pitch);
  const int row = chrome::row(tier_);
  const std::array<Color, 6> p = chrome::palette(chrome::SILVERS[std::size_t(row)]);
  palette_.assign(p.begin(), p.end());

  _set_chrome_caption(title(), WORDS[std::size_t(row)], chrome::title_base_scale(tier_),
                      chrome::title_width_limit(tier_));
  _set_chrome_caption(combo(), "Combo", chrome::COMBO_WORD_SCALE, chrome::COMBO_WORD_LIMIT);
  _set_chrome_caption(combo_number(), std::to_string(combo_value), chrome::COMBO_NUMBER_SCALE,
                      chrome::COMBO_NUMBER_LIMIT);
  // Side by side, the stretched word and number 16 units apart.
  const float half_gap = chrome::COMBO_GAP / 2.0f;
  combo().set_position({-(combo_number().scaled_width() * chrome::EXTENDED_WIDTH / 2.0f + half_gap),
                        combo().get_position().y});
  combo_number().set_position(
      {combo().scaled_width() * chrome::EXTENDED_WIDTH / 2.0f + half_gap,
       combo_number().get_position().y});
  combo().set_visible(tier_ >= 2);
  combo_number().set_visible(tier_ >= 2);

  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Chrome, chrome_lettering_shader());
    caption->set_colors(p[LIGHT], p[MIDDLE], p[FOOT], p[WALL], p[DARK]);
    caption->paint().set_shader_parameter("bounce_light", 0.0f);
  }
  combo_number().set_colors(Color::hex_rgb(0xFFF9E1), p[MIDDLE].lightened(0.15f), p[FOOT], p[WALL],
                            p[DARK]);
  _update_pose();
}

void ChromeClears::_set_chrome_caption(Caption& caption, std::string_view text, float base_scale,
                                       float limit) {
  // The main atlas has no V and no ü; with A and u in their places it sets one glyph per
  // character, and every glyph then takes the chrome cell of its real character.
  std::string stand_ins(text);
  for (const auto& [from, to] :
       {std::pair<std::string_view, std::string_view>{"V", "A"}, {"ü", "u"}}) {
    for (std::size_t at = stand_ins.find(from); at != std::string::npos;
         at = stand_ins.find(from, at + to.size()))
      stand_ins.replace(at, from.size(), to);
  }
  // The words are laid out in the main atlas and then wear chrome letters, so nothing else of
  // this effect holds the main one: let go, the next word here (or a progression word after a
  // chrome word) decoded it again on the game thread, some 20 ms.
  if (!main_atlas_) main_atlas_ = lettering_atlas(LetteringAtlas::Main);
  caption.set_caption(stand_ins, base_scale, limit);
  if (!chrome_atlas_) chrome_atlas_ = lettering_atlas(LetteringAtlas::Chrome);
  const std::u32string codes = feedback::code_points(text);
  if (int(codes.size()) == caption.letter_count()) {
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const feedback::GlyphRegion* cell =
          feedback::find_glyph(feedback::chrome_glyph_metrics::GLYPHS, codes[k]);
      if (cell != nullptr) caption.replace_glyph(int(k), chrome_atlas_, *cell);
    }
  }
  // The stretch comes after the fit, so the limit is met by the unstretched word at 1 / 1.58.
  caption.recount(base_scale, limit / chrome::EXTENDED_WIDTH, chrome::LETTER_TRACKING);
  _settle_chrome_letters(caption);
}

void ChromeClears::_settle_chrome_letters(Caption& caption) {
  caption.set_settle({chrome::EXTENDED_WIDTH, 1.0f}, [](Glyph& glyph, float rest, float width) {
    const chrome::LetterSettle settled =
        chrome::settle_letter({glyph.position, glyph.rotation, glyph.scale}, rest, width);
    glyph.position = settled.position;
    glyph.rotation = settled.rotation;
    glyph.scale = settled.scale;
  });
}

double ChromeClears::bonus_time() const {
  return chrome::BONUSES[std::size_t(chrome::row(tier_))];
}

double ChromeClears::end_time() const {
  return chrome::HOLDS[std::size_t(chrome::row(tier_))];
}

double ChromeClears::_word_time() const {
  return chrome::word_time(tier_);
}

float ChromeClears::_caption_edge() const {
  return title().scaled_width() * chrome::EXTENDED_WIDTH / 2.0f + 19.0f;
}

void ChromeClears::_process(double delta) {
  age_ += delta;
  if (age_ >= end_time()) {
    stop();
    return;
  }
  _update_pose();
}

void ChromeClears::_update_pose() {
  const float age = float(age_);
  const float t = float(age_ - _word_time());
  const float end = float(end_time());
  const float lock = 1.0f - smoothstep(0.0f, 0.18f, t);

  Caption& word = title();
  word.pose(1.57f * t, smoothstep(end - 0.39f, end, age), 21.0f, false, false);
  // It drops the last 11 units into place and loses a 10 % flattening as it locks.
  word.translate({0.0f, -11.0f * lock});
  word.set_scale(word.get_scale() * Vector2(1.0f, 1.0f - 0.10f * lock));
  const float impact = chrome::landing_impact(t);
  word.paint().set_shader_parameter("bounce_light", chrome::landing_light(tier_, t));
  if (const float hop = chrome::landing_hop(tier_); hop > 0.0f) {
    word.translate({0.0f, -hop * impact});
    word.set_scale(word.get_scale() * Vector2(1.0f + 0.023f * impact, 1.0f + 0.05f * impact));
  }

  const float c = float(age_ - chrome::REVEALS[std::size_t(chrome::row(tier_))]);
  const float badge_fade = smoothstep(end - 0.58f, end - 0.16f, age);
  combo().pose((c - 0.17f) * 1.35f, badge_fade, -61.0f, true, false);
  combo_number().pose((c - 0.28f) * 1.38f, badge_fade, -66.0f, true, false);
  combo_number().set_rotation(0.0f);
  // The words rest for most of the effect. Looks that repaint them in shaders that move on
  // their own draw them directly.
  for (Caption* caption : {&word, &combo(), &combo_number()})
    caption->set_pictured_at_rest(caption->paint_kind() == PaintKind::Chrome);
  queue_redraw();
}

}  // namespace line_clears
