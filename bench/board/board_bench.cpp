// Speed of the simulation operations that every dealer runs in its inner loops. The cases are
// drawn up front from random play, so the timed loops only simulate.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"

namespace board {
namespace {

// Plays seeded random games once to collect boards, line-clearing placements and solved trios,
// then times four simulation calls over them. The benchmarks share one read-only set of cases,
// built on the first call to cases(), which comes ahead of the timed loop. Inside the loop a
// counter taken modulo the list size picks the case, so a run of any length cycles through the
// same inputs in the same order.
struct Placement {
  BoardMask board;
  const ShapeData* shape;
  Origin origin;
};

struct Trio {
  BoardMask board;
  std::array<const ShapeData*, 3> shapes;
  std::array<Origin, 3> solution;
};

// Placement and Trio hold pointers into data, so data must not grow or be replaced once the
// constructor starts collecting, and a copied Cases would still point into the original's shapes.
struct Cases {
  std::vector<ShapeData> data = default_shape_catalog().shape_data_by_id();
  std::vector<int> dealable = default_shape_catalog().dealable_ids();
  std::vector<BoardMask> boards;    // mid-game boards
  std::vector<Placement> clearing;  // legal placements that clear at least one line
  std::vector<Trio> trios;          // valid three-move solutions

  Cases() {
    // The fixed seed and plain modulo, with no library distribution, make the draws the same on
    // every standard library.
    std::mt19937_64 random(20261231);
    BoardMask board = 0;
    // A finished trio adds three boards, so by the time 4096 trios exist there are at least 12288
    // boards; the lists end at different lengths.
    while (boards.size() < 4096 || clearing.size() < 4096 || trios.size() < 4096) {
      Trio trio{board, {}, {}};
      bool stuck = false;
      for (int step = 0; step < 3; ++step) {
        const ShapeData& shape = data[dealable[random() % dealable.size()]];
        const OriginList legal = sim_legal_origins(board, shape);
        // No origin fits, so the trio is dropped, though boards and clearing placements from its
        // earlier steps stay. Leaving here also keeps the modulo below from dividing by zero.
        if (legal.empty()) {
          stuck = true;
          break;
        }
        const Origin origin = legal[static_cast<int>(random() % legal.size())];
        const SimPlacement placed = sim_place_and_clear(board, shape, origin);
        // Stores the board from before the placement, so this must run ahead of the assignment to
        // board.
        if (placed.cleared_lines > 0) clearing.push_back({board, &shape, origin});
        trio.shapes[step] = &shape;
        trio.solution[step] = origin;
        board = placed.board;
        boards.push_back(board);
      }
      if (stuck) {
        board = 0;
      } else {
        trios.push_back(trio);
      }
    }
  }
};

const Cases& cases() {
  static const Cases built;
  return built;
}

void BM_sim_legal_origins(benchmark::State& state) {
  const Cases& c = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const BoardMask board = c.boards[i % c.boards.size()];
    const ShapeData& shape = c.data[c.dealable[i % c.dealable.size()]];
    benchmark::DoNotOptimize(sim_legal_origins(board, shape));
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_sim_first_legal_origin(benchmark::State& state) {
  const Cases& c = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const BoardMask board = c.boards[i % c.boards.size()];
    const ShapeData& shape = c.data[c.dealable[i % c.dealable.size()]];
    benchmark::DoNotOptimize(sim_first_legal_origin(board, shape));
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// One placement that clears lines per iteration.
void BM_sim_place_and_clear(benchmark::State& state) {
  const Cases& c = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const Placement& p = c.clearing[i % c.clearing.size()];
    benchmark::DoNotOptimize(sim_place_and_clear(p.board, *p.shape, p.origin));
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Three placements with their fit tests per iteration.
void BM_verify_trio_solution(benchmark::State& state) {
  const Cases& c = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const Trio& t = c.trios[i % c.trios.size()];
    benchmark::DoNotOptimize(verify_trio_solution(t.board, t.shapes, t.solution));
    ++i;
  }
  // 1000 iterations count as 3000 items, so the rate is per placement.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 3);
}

BENCHMARK(BM_sim_legal_origins)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_sim_first_legal_origin)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_sim_place_and_clear)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_verify_trio_solution)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace board

BENCHMARK_MAIN();
