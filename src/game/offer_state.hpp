#pragma once
// Counters of the dealing pipeline as the game node sees it: served from the offer cache or
// dealt, how long the player waited, and the refill latency of an emptied tray. Changed by the
// tray filler, the drop and the pipeline link (game_tray.cpp, game_dealing.cpp).

#include <cstdint>

namespace game {

struct OfferState {
  int prefetched_count = 0;
  int fallback_count = 0;
  bool offer_fast = false;  // a refill missed the offer cache and is dealt while the player waits
  std::int64_t last_ms = 0;
  int last_wait_frames = 0;
  // Refill latency: the commit that emptied the tray, the worst frame since, still awaited.
  std::int64_t drop_us = 0;
  double refill_worst_ms = 0.0;
  bool waiting_visible = false;
  bool shutdown = false;  // the pipeline is shutting down: no fill may go on
};

}  // namespace game
