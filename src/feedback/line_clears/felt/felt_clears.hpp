#pragma once
// The plush look's line clear: the tier's word cut from felt (the felt lettering shader with the
// tier's cloth and five felt colours) that lands soft and squashes, more for more lines; soft
// beads opening along each cleared line, a felt halo behind the word, and one to five puffs of
// fluff from which plush motifs (stars, hearts, a cloud) pop out and drift away from the word.
// It extends the clear progression directly and keeps only its words, title lettering, line
// axes, launch and small drawing helpers; its palette, timing and drawing are its own.

#include <memory>
#include <vector>

#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"

namespace line_clears {

inline constexpr const char* FELT_LETTERING_SHADER =
    "feedback/line-clears/pluesch-clears/felt_lettering";

std::shared_ptr<engine::Shader> felt_lettering_shader();

class FeltClears : public ClearProgression {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  double bonus_time() const override;
  double end_time() const override;

  // The motif pictures of the running tier, in the order of its puffs (null where none).
  const std::vector<std::shared_ptr<engine::Texture>>& motifs() const { return motifs_; }
  // The title's spring of this frame, for tests: 0 before the word comes.
  double title_spring() const;

 protected:
  double _word_time() const override;
  void _process(double delta) override;
  void _update_pose() override;
  void _draw() override;

 private:
  // A soft spot of the felt glow.
  void felt_spot(Vector2 point, Vector2 size, Color tone, float opacity);
  void draw_plush_clear();
  void draw_puff(int index, Vector2 center, double tau, float fade);
  void draw_motif(const std::shared_ptr<engine::Texture>& image, Vector2 root, double tau,
                  float fade, float strength);

  std::vector<std::shared_ptr<engine::Texture>> motifs_;
};

}  // namespace line_clears
