/*
 * Holds ten boards drawn as rows of text, a route of placements for each, and the code that turns
 * the text into bit masks. Boards and routes are separate tables joined only by position, so an
 * entry added, removed or moved in one needs the same change in the other. Masks are not stored;
 * they are built from the rows on each call.
 */
#include "board/starter_boards.hpp"

namespace board {

// The position in this table is the index that starter_mask and the bag use. Herz has id 9 but
// index 4, while index 9 is Sanduhr. Editing rows also changes the occupied count that decides
// whether the bag takes the board: Diamant with exactly 24 cells still counts as easy,
// Schmetterling with 28 does not.
const std::array<StarterBoard, 10> STARTER_BOARDS = {{
    {2,
     "Kreuzknall",
     {".#######", "#.######", "##.#####", "###.####", "####.###", "#####.##", "######.#",
      "#######."},
     {{{0, 3, 3}, {14, 3, 3}, {8, 2, 2}}}},
    {4,
     "Fünfer-Rakete",
     {"###.####", "###.####", "###.####", "###.####", "###.####", "..##..##", "##..##..",
      ".#.#.#.#"},
     {{{6, 3, 0}, {8, 2, 0}, {8, 5, 0}}}},
    {5,
     "Geröllhalde",
     {"##..##..", "##..#..#", "..##..##", "#..###..", "##....##", ".##..##.", "...##...",
      "##....##"},
     {{{3, 2, 4}, {3, 2, 7}, {5, 0, 4}}}},
    {6,
     "Werkstatt",
     {"###..###", "###..###", "........", "##...###", "##...###", "........", "####...#",
      "####...#"},
     {{{7, 3, 0}, {8, 4, 5}, {8, 2, 2}}}},
    {9,
     "Herz",
     {"........", ".##..##.", ".######.", ".######.", "..####..", "...##...", "........",
      "........"},
     {{{8, 5, 5}, {8, 0, 5}, {7, 3, 6}}}},
    {11,
     "Schlund",
     {"..####..", ".######.", "###.....", "##......", "###..#.#", ".######.", "..####..",
      "........"},
     {{{5, 3, 2}, {5, 3, 7}, {12, 5, 2}}}},
    {14,
     "Schmetterling",
     {"........", ".##..##.", ".######.", "..####..", "..####..", ".######.", ".##..##.",
      "........"},
     {{{6, 7, 2}, {6, 0, 2}, {7, 3, 6}}}},
    {15,
     "Diamant",
     {"........", "...##...", "..####..", ".######.", ".######.", "..####..", "...##...",
      "........"},
     {{{5, 2, 0}, {5, 0, 7}, {6, 0, 0}}}},
    {19,
     "Bunte Inseln",
     {".##.....", ".##..##.", ".....##.", "..##....", "..##....", "......##", ".###..##",
      "........"},
     {{{6, 5, 3}, {5, 3, 0}, {5, 0, 2}}}},
    {20,
     "Sanduhr",
     {"........", ".######.", "..####..", "...##...", "...##...", "..####..", ".######.",
      "........"},
     {{{6, 7, 3}, {6, 0, 3}, {5, 1, 0}}}},
}};

namespace {

// A piece only adds cells, so a route can empty its board only through the lines it completes. The
// steps therefore depend on their order and on the exact rows of the board above.
constexpr RouteStep kRouteKreuzknall[] = {{0, 3, 3},  {2, 3, 0},  {11, 0, 0},
                                          {19, 3, 4}, {11, 5, 5}, {17, 3, 6}};
constexpr RouteStep kRouteFuenferRakete[] = {{6, 3, 0},  {19, 2, 6}, {16, 0, 5}, {19, 6, 6},
                                             {16, 4, 5}, {0, 0, 7},  {0, 4, 7}};
constexpr RouteStep kRouteGeroellhalde[] = {{10, 0, 2}, {12, 0, 5}, {3, 2, 7},  {19, 4, 4},
                                            {21, 4, 1}, {1, 5, 6},  {19, 6, 0}, {16, 6, 3},
                                            {7, 2, 0},  {20, 2, 4}, {0, 7, 5}};
constexpr RouteStep kRouteWerkstatt[] = {{7, 3, 0}, {1, 2, 3}, {1, 2, 4}, {1, 4, 6}, {1, 4, 7}};
constexpr RouteStep kRouteHerz[] = {{6, 0, 1}, {6, 7, 1}, {16, 3, 1}, {18, 1, 4}, {21, 5, 4}};
constexpr RouteStep kRouteSchlund[] = {{19, 0, 0}, {20, 6, 0}, {7, 3, 3},  {11, 5, 3}, {18, 0, 5},
                                       {3, 3, 2},  {16, 6, 6}, {21, 6, 2}, {0, 2, 3}};
constexpr RouteStep kRouteSchmetterling[] = {{6, 7, 1},  {14, 0, 3}, {2, 0, 1}, {17, 6, 3},
                                             {16, 3, 6}, {16, 3, 1}, {0, 0, 6}, {0, 7, 6}};
constexpr RouteStep kRouteDiamant[] = {{6, 0, 1},  {6, 7, 1},  {13, 0, 5},
                                       {13, 5, 5}, {19, 1, 1}, {20, 5, 1}};
constexpr RouteStep kRouteBunteInseln[] = {{4, 1, 2},  {1, 1, 7},  {21, 2, 1}, {16, 2, 5},
                                           {0, 3, 0},  {12, 5, 6}, {6, 7, 0},  {7, 5, 3},
                                           {16, 5, 0}, {0, 5, 5}};
constexpr RouteStep kRouteSanduhr[] = {{5, 1, 0},  {5, 1, 7},  {14, 5, 2}, {14, 1, 3},
                                       {17, 6, 4}, {17, 1, 2}, {0, 6, 0},  {0, 6, 7}};

}  // namespace

// The spans do not own the steps; they point at the arrays above, which last as long as the
// program. Lengths differ, from 5 steps for Herz to 11 for Geröllhalde.
const std::array<std::span<const RouteStep>, 10> OPENING_ROUTES = {
    kRouteKreuzknall, kRouteFuenferRakete, kRouteGeroellhalde, kRouteWerkstatt,   kRouteHerz,
    kRouteSchlund,    kRouteSchmetterling, kRouteDiamant,      kRouteBunteInseln, kRouteSanduhr,
};

// Rows or characters past the grid size are ignored and missing ones stay empty. Row 1 of Herz,
// ".##..##.", sets the cells at x 1, 2, 5 and 6.
BoardMask rows_to_mask(std::span<const std::string_view> rows) {
  BoardMask mask = 0;
  for (int y = 0; y < GRID_SIZE && y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < GRID_SIZE && x < static_cast<int>(rows[y].size()); ++x) {
      if (rows[y][x] == '#') mask |= cell_bit(cell_index(x, y));
    }
  }
  return mask;
}

// EMPTY_START is -1 and fails the range test, so the bag's empty board needs no special case here.
BoardMask starter_mask(int index) {
  if (index < 0 || index >= static_cast<int>(STARTER_BOARDS.size())) return 0;
  return rows_to_mask(STARTER_BOARDS[index].rows);
}

}  // namespace board
