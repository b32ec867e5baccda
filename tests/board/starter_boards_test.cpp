/*
 * Checks the predefined start boards, the routes that play them empty, their colouring, and the
 * bag that chooses a start for each round. Boards are addressed by their position in the table,
 * not by their id, and the bag hands out the same positions, with -1 for an empty board. Routes
 * are replayed on bit masks through the simulation, while the colouring tests work on a full
 * BoardModel. The bag tests depend on call order, since each draw changes both the bag and the
 * last start remembered.
 */
#include "board/starter_boards.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "board/board_model.hpp"
#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "board/starter_bag.hpp"

namespace board {
namespace {

// A five-colour look palette, as the game hands it over.
constexpr std::array<engine::Color, 5> kFiveColours = {
    engine::Color::hex_rgb(0xF25C54), engine::Color::hex_rgb(0xF7B267),
    engine::Color::hex_rgb(0x4ECDC4), engine::Color::hex_rgb(0x5B8DEF),
    engine::Color::hex_rgb(0xB07CF2)};

// Expected values for one start board. Bit x + 8 * y of the mask is cell (x, y), so the lowest
// byte is row 0: 0x06 there means cells (1, 0) and (2, 0). The row with id 19 sits at index 8, and
// 8 is what the calls below pass.
struct StarterRow {
  int id;
  std::string_view name;
  BoardMask mask;
  int cells;
  int copies;
};

constexpr StarterRow kStarters[] = {
    {2, "Kreuzknall", 0x7FBFDFEFF7FBFDFE, 56, 0},
    {4, "Fünfer-Rakete", 0xAA33CCF7F7F7F7F7, 47, 0},
    {5, "Geröllhalde", 0xC31866C339CC9333, 30, 0},
    {6, "Werkstatt", 0x8F8F00E3E300E7E7, 32, 0},
    {9, "Herz", 0x0000183C7E7E6600, 22, 3},
    {11, "Schlund", 0x003C7EA703077E3C, 30, 0},
    {14, "Schmetterling", 0x00667E3C3C7E6600, 28, 0},
    {15, "Diamant", 0x00183C7E7E3C1800, 24, 3},
    {19, "Bunte Inseln", 0x00CEC00C0C606606, 19, 4},
    {20, "Sanduhr", 0x007E3C18183C7E00, 24, 3},
};
// The length of each opening route, in the same order as the table above.
constexpr std::size_t kOpeningRouteSteps[] = {6, 7, 11, 5, 5, 9, 8, 6, 10, 8};

// Places the steps in order with clears between them; nullopt when a step does not fit.
template <typename Steps>
std::optional<BoardMask> play_route(BoardMask board, const Steps& steps) {
  // Step ids index this list directly, so the routes depend on the catalog's id order.
  const std::vector<ShapeData> data = default_shape_catalog().shape_data_by_id();
  for (const RouteStep& step : steps) {
    const ShapeData& shape = data.at(static_cast<std::size_t>(step.id));
    // An empty result means a step did not fit. It must stay distinct from mask 0, which means the
    // board was played empty.
    if (!sim_can_place(board, shape, {step.x, step.y})) return std::nullopt;
    // The next step sees the board after the clears, so it may use cells that an earlier step
    // freed.
    board = sim_place_and_clear(board, shape, {step.x, step.y}).board;
  }
  return board;
}

TEST(StarterBoardsTest, TableMatchesMasksCellsPlansAndRoutes) {
  for (std::size_t i = 0; i < STARTER_BOARDS.size(); ++i) {
    const StarterBoard& starter = STARTER_BOARDS[i];
    const StarterRow& row = kStarters[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(starter.id, row.id);
    EXPECT_EQ(starter.name, row.name);
    EXPECT_EQ(starter_mask(static_cast<int>(i)), row.mask);
    EXPECT_EQ(CELL_COUNT - sim_free_count(row.mask), row.cells);
    // No start board holds a full line.
    EXPECT_EQ(full_lines(row.mask).count(), 0);
    // A plan only has to fit from start to end, while the opening route below must also leave no
    // cell occupied.
    EXPECT_TRUE(play_route(row.mask, starter.plan).has_value());
    EXPECT_EQ(OPENING_ROUTES[i].size(), kOpeningRouteSteps[i]);
    EXPECT_EQ(play_route(row.mask, OPENING_ROUTES[i]), std::optional<BoardMask>(0));
  }
  EXPECT_EQ(starter_mask(-1), 0u);
  EXPECT_EQ(starter_mask(10), 0u);
}

TEST(StarterBoardsTest, ApplyStarterColoursTwoByTwoBlocks) {
  BoardModel model;
  apply_starter(model, 8, kFiveColours);  // "Bunte Inseln"
  EXPECT_EQ(model.starter_index, 8);
  EXPECT_EQ(model.mask(), 0x00CEC00C0C606606u);
  struct Case {
    int x, y, slot;
  };
  // Cells (2, 3) and (3, 3) share a block and so slot 4; (1, 0) and (2, 0) are neighbours in
  // different blocks and get slots 0 and 1.
  for (const Case& c :
       {Case{1, 0, 0}, Case{2, 0, 1}, Case{2, 3, 4}, Case{3, 3, 4}, Case{6, 6, 2}}) {
    const int i = cell_index(c.x, c.y);
    EXPECT_TRUE(model.occupied[i]);
    EXPECT_EQ(model.placed_palette_slots[i], c.slot);
    EXPECT_EQ(model.placed_colors[i], kFiveColours[c.slot]);
  }
  // A three-colour look wraps the slots.
  const engine::Color three[] = {engine::Color(1, 0, 0), engine::Color(0, 1, 0),
                                 engine::Color(0, 0, 1)};
  apply_starter(model, 8, three);
  // Cell (2, 3) had slot 4 with five colours; with three it takes colour 4 % 3 = 1.
  EXPECT_EQ(model.placed_colors[cell_index(2, 3)], three[1]);

  for (int outside : {-1, 10}) {
    apply_starter(model, outside, kFiveColours);
    EXPECT_EQ(model.starter_index, -1);
    EXPECT_TRUE(model.empty());
    EXPECT_EQ(model.placed_colors[cell_index(2, 3)], three[1]);  // colours stay
  }
}

TEST(StarterBoardsTest, DeveloperReplayStart) {
  BoardModel model;
  // Another start is loaded first, so an index or a cell left over from it would show in the
  // checks below.
  apply_starter(model, 4, kFiveColours);
  apply_developer_replay_start(model);
  EXPECT_EQ(model.starter_index, -1);
  EXPECT_EQ(model.mask(), 71639783945996100u);
  for (int i = 0; i < CELL_COUNT; ++i) {
    if (model.occupied[i]) {
      EXPECT_EQ(model.placed_colors[i], engine::Color::hex_rgb(0xF1AE3F));
    }
  }
}

TEST(StarterBagTest, FirstRoundEmptyThenBagWithoutRepeats) {
  engine::Rng rng;
  rng.seed(12345);
  StarterBag bag;
  // The first round is empty without a draw, so the bag is not even filled yet.
  EXPECT_EQ(bag.next_round_start(rng), EMPTY_START);
  EXPECT_EQ(bag.last_starter_index, EMPTY_START);
  EXPECT_TRUE(bag.starter_bag.empty());

  const int second = bag.next_round_start(rng);
  // These are the indices of the four boards with copies in the table.
  EXPECT_TRUE(second == 4 || second == 7 || second == 8 || second == 9) << second;
  ASSERT_EQ(bag.starter_bag.size(), 28u);  // a fresh bag of 29, one drawn

  // The second round's draw is counted in advance, so the 28 draws below complete one bag of 29:
  // 16 empty starts and 3 + 3 + 4 + 3 boards.
  std::map<int, int> drawn = {{second, 1}};
  int previous = second;
  for (int round = 0; round < 28; ++round) {
    const int start = bag.next_round_start(rng);
    ++drawn[start];
    // The same start twice only when nothing else is left.
    if (start == previous) {
      // Repeats cannot be avoided altogether: the bag opens with a board, so 16 empty starts must
      // share the 13 places after the boards. After the last draw the bag is empty and this check
      // holds trivially.
      EXPECT_TRUE(std::all_of(bag.starter_bag.begin(), bag.starter_bag.end(),
                              [&](int e) { return e == start; }));
    }
    previous = start;
  }
  EXPECT_TRUE(bag.starter_bag.empty());
  EXPECT_EQ(drawn, (std::map<int, int>{{-1, 16}, {4, 3}, {7, 3}, {8, 4}, {9, 3}}));
  bag.next_round_start(rng);
  EXPECT_EQ(bag.starter_bag.size(), 28u);  // refilled at the next draw
}

TEST(StarterBagTest, SameSeedSameSequence) {
  auto sequence = [](std::uint64_t seed) {
    engine::Rng rng;
    rng.seed(seed);
    StarterBag bag;
    std::vector<int> starts;
    // One empty round and a bag of 29 make 30 starts, so 40 also cover a refill.
    for (int i = 0; i < 40; ++i) starts.push_back(bag.next_round_start(rng));
    return starts;
  };
  EXPECT_EQ(sequence(99), sequence(99));
  EXPECT_NE(sequence(99), sequence(100));
}

}  // namespace
}  // namespace board
