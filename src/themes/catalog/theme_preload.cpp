/*
 * Decides when idle play has lasted long enough to warm up the look the next draw will give, and
 * what that look needs. The tick counts uninterrupted idle time, peeks at the draw and hands out a
 * look id. The caller must then report through finish_warm, even after an abandoned warm-up, since
 * no other is started until it does.
 */
#include "themes/catalog/theme_preload.hpp"

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

bool _theme_preload_idle(const ThemePreloadIdleInputs& in) {
  return in.shell_mode_play && in.run_initialized && !in.tree_paused && !in.game_over &&
         !in.shell_busy && !in.intro_running && !in.placement_animating && !in.piece_held &&
         !in.puzzle_waiting_visible && !in.developer_open;
}

BoardLook preload_look(int index) {
  if (index < 0 || index >= LOOK_COUNT) return ThemeCatalog::resolve(index, DEFAULT_BOARD_LOOK);
  return ThemeCatalog::resolve(index, BOARD_LOOKS[static_cast<std::size_t>(index)]);
}

ThemeWarmPlan _theme_tile_samples(int index, const BoardLook& look) {
  ThemeWarmPlan plan;
  using M = WarmMaterial;
  // Not part of the else chain below, so a Retro record can also match one of the rows chosen by
  // its look's fields.
  if (index == RetroTheme::ID) plan.caches.push_back(WarmCache::RetroArt);
  if (index == LumenTheme::ID) {
    plan.materials = {M::LumenMatte, M::LumenLamp, M::LumenFloor, M::LumenHeart};
  } else if (index == PaperTheme::ID) {
    plan.materials = {M::PencilBallpointTile};
  } else if (index == CeramicTheme::ID) {
    plan.caches.push_back(WarmCache::CeramicRenderer);
    plan.materials = {M::CeramicWell, M::CeramicBoardGlaze, M::CeramicGlaze,
                      M::CeramicBandFreeBackdrop};
  } else if (look.clay) {
    // The backdrop frame draws the open wall; the samples are the tiles' and the well's programs.
    plan.caches.push_back(WarmCache::ClayMaterials);
    plan.materials = {M::ClayTile, M::ClayWall};
  } else if (look.butter) {
    plan.caches.push_back(WarmCache::VezodarerMaterials);
    plan.materials = {M::VezodarerTile, M::VezodarerFloor, M::VezodarerBandFreeBackdrop};
  } else if (look.plush) {
    plan.caches.push_back(WarmCache::PlushFabrics);
  } else if (look.lux == WaterTheme::MATERIAL_KIND) {
    // This kind and kind 6 are tested before the general lux row, which would otherwise take them
    // too.
    plan.materials = {M::WaterTile, M::WaterFloor};
  } else if (look.lux == 6) {
    plan.caches.push_back(WarmCache::ReliefMaterials);
    plan.materials = {M::ReliefSurface, M::ReliefFloor};
  } else if (look.lux > 0) {
    plan.caches.push_back(WarmCache::GlassMaterials);
    plan.materials = {M::LuxTile, M::LuxUnderlay};
    plan.lux_kind = look.lux;
  } else if (look.glass) {
    plan.caches.push_back(WarmCache::GlassMaterials);
    plan.materials = {M::GlassSurface, M::GlassFloor};
  }
  return plan;
}

std::optional<int> ThemePreload::_tick_theme_preload(double delta_ms, bool idle, bool headless,
                                                     ThemeDraw& draw, int current_look) {
  if (!idle || headless) {
    // One busy frame discards the whole stretch. With 100 ms frames the count runs 0, 100, 200 and
    // passes the limit on the seventh idle frame in a row, at 600.
    theme_idle_ms.reset();
    return std::nullopt;
  }
  // The first idle frame starts the stretch; its own frame time does not count.
  if (!theme_idle_ms) {
    theme_idle_ms = 0.0;
  } else {
    *theme_idle_ms += delta_ms > 0.0 ? delta_ms : 0.0;
  }
  if (theme_preload_running || *theme_idle_ms < THEME_PRELOAD_IDLE_MS) return std::nullopt;
  if (next_theme_preload == NO_THEME_PREDICTION) {
    // Peeked once and kept, so later frames work with the same id until forget_prediction clears
    // it.
    next_theme_preload = draw.peek_next_theme(current_look);
  }
  if (theme_preload_ready.contains(next_theme_preload)) return std::nullopt;
  theme_preload_running = true;
  return next_theme_preload;
}

void ThemePreload::forget_prediction() {
  next_theme_preload = NO_THEME_PREDICTION;
  theme_idle_ms.reset();
}

std::optional<ThemePreloadRecord> ThemePreload::finish_warm(int index, bool completed,
                                                            int elapsed_ms) {
  theme_preload_running = false;
  // An unfinished warm-up is not marked ready, so a later idle tick can hand out the same look
  // again.
  if (!completed) return std::nullopt;
  theme_preload_ready[index] = elapsed_ms;
  return ThemePreloadRecord{index, elapsed_ms};
}

}  // namespace themes
