#pragma once
// `HomeAtmosphere`: the full-screen themed background behind the home page (`HomeLightStage`),
// behind each result screen and in the theme warm-up's sample. It shows the look's animated
// stage backdrop without a board (a private copy of the stage material, reused while the look
// stays), the toybox picture on the toybox home, nothing at all on the plush home (its own
// scenery shows through), and a fixed picture behind the result of the textured-board looks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/shared/board_look.hpp"

namespace shell {

class HomeBandFreeRows;

// A look's own picture behind its result screen, and the tint it is shown in.
struct ResultArt {
  std::shared_ptr<engine::Texture> picture;
  engine::Color tint{1, 1, 1, 1};
};

// The result-art seam: a look that brings a result picture of its own (Retro, plush) answers
// with it, every other look with nothing. The game node hands in the looks' answers.
using ThemedResultArt =
    std::function<std::optional<ResultArt>(const themes::BoardLook& look, int look_id)>;

class HomeAtmosphere : public engine::ColorRect {
 public:
  static constexpr double STEP_CAP = 0.05;
  static constexpr float ENERGY = 0.12f;

  HomeAtmosphere();

  void configure(const themes::BoardLook& look, int look_id, bool reduce, int paper_style = 1,
                 bool home_page = false, bool results = false);
  // Where the Retro and plush result pictures come from; without it those results show the
  // look's bottom colour alone.
  void set_result_art(ThemedResultArt source) { result_art_source_ = std::move(source); }
  // Resizes to `area` and tells the shader.
  void fit_extent(engine::Vector2 area);

  double clock() const { return clock_; }
  bool is_static() const { return static_; }
  // 0 none, otherwise the identity of the stage material the installed copy was made from.
  std::uintptr_t source_id() const { return source_id_; }
  const std::shared_ptr<engine::ShaderMaterial>& material() const { return material_; }
  engine::TextureRect* toybox_background() const { return toybox_background_; }
  engine::TextureRect* result_art() const { return result_art_; }
  // The rows above the band, drawn in the backdrop's band-free program (on the home page and
  // behind a result).
  const HomeBandFreeRows& band_free_rows() const { return *band_free_; }

 protected:
  void _process(double delta) override;
  void _visibility_changed() override;
  // The rows the band-free rows leave, or all of them.
  void _draw() override;

 private:
  void remove_material();
  void show_result_art(const themes::BoardLook& look, int look_id);
  void sync_processing();
  // Hands the rows above the band to the band-free program, once the frame's values are fed.
  void sync_band_free();

  double clock_ = 0.0;
  bool static_ = true;
  std::uintptr_t source_id_ = 0;
  std::shared_ptr<engine::ShaderMaterial> material_;
  std::set<std::string> parameters_;
  engine::TextureRect* toybox_background_ = nullptr;
  engine::TextureRect* result_art_ = nullptr;
  ThemedResultArt result_art_source_;
  HomeBandFreeRows* band_free_ = nullptr;
  bool split_rows_ = false;  // only on the home page and behind a result
};

}  // namespace shell
