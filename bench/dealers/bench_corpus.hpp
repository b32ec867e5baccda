// The deal inputs the dealer benchmarks share: a worker payload over the default catalog and
// a seeded random board. Each benchmark draws its own rounds and memories around them, so its
// seed keeps giving the same corpus.

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape_catalog.hpp"
#include "deal_model/deal_payload.hpp"
#include "deal_model/natural_state.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealers/deal_contract.hpp"
#include "engine/os/json.hpp"
#include "engine/os/rng.hpp"

namespace dealers_bench {

// The catalog, tables and flags a worker job carries; the round fields are left empty.
inline dealing::DealPayload base_payload() {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  dealing::DealPayload p;
  p.rng_seed = 1;
  p.catalog = catalog.shape_catalog;
  p.data = catalog.shape_data_by_id();
  p.representatives = catalog.catalog_representatives;
  p.removed.assign(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end());
  p.line_masks = board::simulation_line_masks;
  p.popcounts = board::simulation_popcounts;
  p.flags = dealing::developer_worker_flags(dealing::FlowFlags{});
  return p;
}

// A board of random density up to 0.8 with its full lines cleared, as no round leaves them.
inline board::BoardMask random_board(engine::Rng& rng) {
  board::BoardMask mask = 0;
  const double density = rng.randf() * 0.8;
  for (int cell = 0; cell < 64; ++cell) {
    if (rng.randf() < density) mask |= board::cell_bit(cell);
  }
  return mask & ~board::full_lines(mask).clear_mask();
}

// Payloads on random boards with random round counters; three in four carry a memory that
// `fill_memory(payload, index, rng)` writes into the payload's state. The draws come in a fixed
// order, so a seed keeps giving the same corpus.
template <class FillMemory>
std::vector<dealing::DealPayload> random_payloads(std::uint64_t seed, int count, int max_moves,
                                                  int max_combo, FillMemory fill_memory) {
  engine::Rng rng;
  rng.seed(seed);
  std::vector<dealing::DealPayload> out;
  for (int i = 0; i < count; ++i) {
    dealing::DealPayload p = base_payload();
    p.board = random_board(rng);
    p.moves = static_cast<int>(rng.randi_range(0, max_moves));
    p.combo = static_cast<int>(rng.randi_range(0, max_combo));
    p.gap = static_cast<int>(rng.randi_range(0, 3));
    if (i % 4 != 0) {
      p.state.created = true;
      fill_memory(p, i, rng);
    }
    p.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
    out.push_back(std::move(p));
  }
  return out;
}

// A fingerprint of what a run of deals dealt: every trio with its witness, the generator state
// after it and the memory it hands on. A speed change to a dealer must leave it as it was; the
// benchmarks show it as their label.
class DealDigest {
 public:
  void add(const dealers::DealResult& result, std::uint64_t rng_after) {
    if (result.plan) {
      for (int i = 0; i < dealers::TRIO_SIZE; ++i) {
        const auto at = static_cast<std::size_t>(i);
        mix(static_cast<std::uint64_t>(result.plan->ids[at]));
        mix(static_cast<std::uint64_t>(result.plan->solution[at].x));
        mix(static_cast<std::uint64_t>(result.plan->solution[at].y));
      }
      mix(result.plan->final_mask);
    } else {
      mix(~std::uint64_t{0});
    }
    mix(rng_after);
    for (const char c : engine::json_write(dealing::to_json(result.state))) {
      mix(static_cast<unsigned char>(c));
    }
  }

  std::string label() const {
    char text[32];
    std::snprintf(text, sizeof text, "deals %016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  // FNV-1a over the bytes of each value.
  void mix(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace dealers_bench
