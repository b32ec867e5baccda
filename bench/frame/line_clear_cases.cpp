/*
 * Builds a frame case whose hook looks at the line-clear effect every frame and starts it again
 * when it has ended or another tier is playing.
 */
#include "line_clear_cases.hpp"

#include "feedback/line_clears/line_clear_themes.hpp"
#include "game/game.hpp"

namespace frame_bench {

FrameCase line_clear_case(std::string name, int look, int tier) {
  return {std::move(name), look, [tier](game::Game& g, std::uint64_t) {
            auto* themes = dynamic_cast<line_clears::LineClearThemes*>(
                &g.components().line_clear_effects.get());
            if (themes == nullptr) return;
            if (themes->is_playing() && themes->active_effect()->tier() == tier) return;
            board::ClearResult result;
            // Lines alternate between rows and columns: tier 3 gives rows 1 and 3 and column 1.
            result.lines = tier;
            for (int i = 0; i < tier; ++i)
              (i % 2 == 0 ? result.rows : result.columns).push_back(1 + i / 2 * 2);
            themes->stop();
            themes->play(result, 4);
          }};
}

}  // namespace frame_bench
