#pragma once
// The felt clear's tables by tier (index = tier − 1): five felt colours, the cloth the lettering
// is cut from, the word delay, lifetime and bonus time, and the puffs of fluff with the plush
// motif that pops out of each.

#include <array>
#include <cstdint>
#include <string_view>

namespace line_clears::felt {

// light, middle, foot, wall, dark
inline constexpr std::array<std::array<std::uint32_t, 5>, 8> FELT_COLORS = {{
    {0xFFD7EB, 0xE7589A, 0xA72F6D, 0x9B2D65, 0x601B47},
    {0xF0E3FF, 0xB183E3, 0x764AA8, 0x713E99, 0x45255F},
    {0xDBFFF2, 0x62C7A8, 0x277A67, 0x216D5C, 0x164B42},
    {0xFFF1D2, 0xEFA760, 0xB36629, 0x935222, 0x643518},
    {0xFFDAEB, 0xDF568B, 0xA12C5B, 0x842348, 0x531632},
    {0xE2ECFF, 0x8D9BE8, 0x505EA6, 0x414E8E, 0x303764},
    {0xF9E3FF, 0xAF75D8, 0x784494, 0x642F83, 0x44205A},
    {0xFFDEEC, 0xF071AE, 0xBA3B78, 0x9A2767, 0x631B49},
}};
inline constexpr std::array<std::string_view, 8> FELT_TILES = {
    "tile-pink", "tile-violet", "tile-mint",   "tile-orange",
    "tile-pink", "tile-violet", "tile-violet", "tile-pink"};
inline constexpr std::array<double, 8> FELT_DELAYS = {0.35, 0.43, 0.43, 0.44, 0.46, 0.47, 0.49, 0.52};
inline constexpr std::array<double, 8> FELT_DURATIONS = {1.93, 2.43, 2.72, 2.84,
                                                         3.02, 3.19, 3.45, 3.70};
inline constexpr std::array<double, 8> FELT_BONUSES = {0.96, 1.13, 1.38, 1.52,
                                                       1.68, 1.76, 1.85, 1.99};

// A puff: x in units of the caption edge (negative to the left), y in units (negative above the
// word), its start after the word time and its strength; `motif` is empty for none.
struct Puff {
  float x = 0.0f;
  float y = 0.0f;
  float start = 0.0f;
  float strength = 0.0f;
  std::string_view motif;
};

struct TierPuffs {
  std::array<Puff, 5> puffs;
  int count = 0;
};

inline constexpr std::array<TierPuffs, 8> PUFFS = {{
    {{{{0.00f, 43, 0.11f, 0.50f, ""}}}, 1},
    {{{{-0.79f, -23, 0.12f, 0.72f, "star"}, {0.76f, 69, 0.28f, 0.75f, "star"}}}, 2},
    {{{{-0.78f, -25, 0.10f, 0.66f, "star-pink"},
       {-0.15f, 73, 0.25f, 0.84f, "heart"},
       {0.84f, 56, 0.38f, 0.72f, "star"}}},
     3},
    {{{{-0.73f, -21, 0.11f, 0.83f, "star"},
       {0.75f, 65, 0.26f, 0.91f, "star-pink"},
       {-0.39f, 71, 0.55f, 0.63f, "star"}}},
     3},
    {{{{-0.71f, 62, 0.15f, 0.88f, "heart"},
       {0.72f, -23, 0.31f, 0.92f, "heart"},
       {0.36f, 76, 0.53f, 0.78f, "star-pink"}}},
     3},
    {{{{-0.79f, -15, 0.14f, 0.74f, "cloud"},
       {-0.51f, 72, 0.29f, 0.77f, "star"},
       {0.29f, 78, 0.45f, 0.97f, "heart"},
       {0.81f, -25, 0.61f, 1.04f, "star"}}},
     4},
    {{{{-0.80f, -21, 0.10f, 1.00f, "star"},
       {0.77f, -23, 0.26f, 1.07f, "star-pink"},
       {-0.49f, 71, 0.46f, 0.87f, "star"},
       {0.42f, 78, 0.62f, 0.95f, "star-pink"}}},
     4},
    {{{{-0.07f, 77, 0.12f, 0.89f, "cloud"},
       {-0.78f, -22, 0.22f, 0.94f, "heart"},
       {0.75f, -23, 0.36f, 1.12f, "star"},
       {-0.62f, 64, 0.53f, 0.78f, "heart"},
       {0.56f, 66, 0.69f, 1.04f, "star-pink"}}},
     5},
}};

}  // namespace line_clears::felt
