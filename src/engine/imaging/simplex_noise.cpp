/*
 * Simplex noise in two and four dimensions, repeatable for a given seed. The constructor shuffles
 * a byte table that both sample overloads only read, so one object can serve several threads once
 * it is built. A sample skews its point onto a square lattice to find the cell, picks the simplex
 * inside it by comparing offsets, and hashes each corner through the table to a gradient. The
 * corners' contributions, each fading to zero at a fixed radius, are then added and scaled.
 */
#include "engine/imaging/simplex_noise.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Gradients of the 2D corners: the edge midpoints and corners of a square.
constexpr float kGradients2[12][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0},
                                      {1, 0}, {-1, 0}, {0, 1},  {0, -1},  {0, 1}, {0, -1}};

// Gradients of the 4D corners: the midpoints of the 32 edges of a tesseract.
constexpr float kGradients4[32][4] = {
    {0, 1, 1, 1},    {0, 1, 1, -1},  {0, 1, -1, 1},   {0, 1, -1, -1},  {0, -1, 1, 1},
    {0, -1, 1, -1},  {0, -1, -1, 1}, {0, -1, -1, -1}, {1, 0, 1, 1},    {1, 0, 1, -1},
    {1, 0, -1, 1},   {1, 0, -1, -1}, {-1, 0, 1, 1},   {-1, 0, 1, -1},  {-1, 0, -1, 1},
    {-1, 0, -1, -1}, {1, 1, 0, 1},   {1, 1, 0, -1},   {1, -1, 0, 1},   {1, -1, 0, -1},
    {-1, 1, 0, 1},   {-1, 1, 0, -1}, {-1, -1, 0, 1},  {-1, -1, 0, -1}, {1, 1, 1, 0},
    {1, 1, -1, 0},   {1, -1, 1, 0},  {1, -1, -1, 0},  {-1, 1, 1, 0},   {-1, 1, -1, 0},
    {-1, -1, 1, 0},  {-1, -1, -1, 0}};

// splitmix64: a well-mixed, platform-independent stream for shuffling the hash.
std::uint64_t next_random(std::uint64_t& state) {
  // Advances the caller's state, so successive calls give successive values; unsigned overflow
  // simply wraps.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The cast rounds towards zero, so negative fractions need one less: -1.5 truncates to -1 and
// becomes -2, while -2.0 stays. The value must fit an int.
int fast_floor(float value) {
  const int truncated = static_cast<int>(value);
  return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// Corners are weighted without a branch: about half of them fall outside their radius, at
// random, and a mispredicted branch costs more than the arithmetic it would skip.
[[gnu::always_inline]] inline float corner2(float x, float y, int gradient) {
  // Zero from a squared distance of 0.5 outwards: an offset of (0.5, 0.5) contributes nothing. The
  // fourth power lets the corner fade out smoothly, without a visible edge.
  const float t = std::max(0.5f - x * x - y * y, 0.0f);
  const float t2 = t * t;
  return t2 * t2 * (kGradients2[gradient][0] * x + kGradients2[gradient][1] * y);
}

// Same falloff as corner2, with a squared radius of 0.6.
[[gnu::always_inline]] inline float corner4(float x, float y, float z, float w, int gradient) {
  const float t = std::max(0.6f - x * x - y * y - z * z - w * w, 0.0f);
  const float t2 = t * t;
  const float* g = kGradients4[gradient];
  return t2 * t2 * (g[0] * x + g[1] * y + g[2] * z + g[3] * w);
}

}  // namespace

SimplexNoise::SimplexNoise(std::uint32_t seed) {
  std::array<std::uint8_t, 256> values;
  std::iota(values.begin(), values.end(), std::uint8_t{0});
  std::uint64_t state = seed;
  // Fisher-Yates shuffle: slot i swaps with one of 0..i, so the table stays a permutation of
  // 0..255.
  for (int i = 255; i > 0; --i) {
    const int j = static_cast<int>(next_random(state) % static_cast<std::uint64_t>(i + 1));
    std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
  }
  // The table is stored twice so that lookups can add a cell index, a step of 1 and an earlier
  // entry, at most 255 + 1 + 255 = 511, without masking again.
  for (std::size_t i = 0; i < 512; ++i) permutation_[i] = values[i & 255];
}

float SimplexNoise::sample(float x, float y) const {
  constexpr float kSkew = 0.36602540378f;    // (sqrt(3) - 1) / 2
  constexpr float kUnskew = 0.21132486540f;  // (3 - sqrt(3)) / 6
  // Skewing turns the triangular grid into unit squares, so flooring finds the cell. Subtracting t
  // below undoes it for the cell's origin, leaving x0 and y0 as offsets in unskewed space.
  const float s = (x + y) * kSkew;
  const int i = fast_floor(x + s);
  const int j = fast_floor(y + s);
  const float t = static_cast<float>(i + j) * kUnskew;
  const float x0 = x - (static_cast<float>(i) - t);
  const float y0 = y - (static_cast<float>(j) - t);
  // The simplex is the lower or upper triangle of the skewed cell.
  const int i1 = x0 > y0 ? 1 : 0;
  // For the point (0.6, 0.2) the cell is (0, 0) and x0 > y0, so the middle corner is (1, 0), at
  // offset (-0.189, 0.411). Equal offsets step along y first.
  const int j1 = 1 - i1;
  const float x1 = x0 - static_cast<float>(i1) + kUnskew;
  const float y1 = y0 - static_cast<float>(j1) + kUnskew;
  const float x2 = x0 - 1.0f + 2.0f * kUnskew;
  const float y2 = y0 - 1.0f + 2.0f * kUnskew;
  // The mask also wraps negative cells, -1 becoming 255, so the hash repeats every 256 cells along
  // each lattice axis.
  const int ii = i & 255, jj = j & 255;
  const auto& p = permutation_;
  const int g0 = p[static_cast<std::size_t>(ii + p[static_cast<std::size_t>(jj)])] % 12;
  const int g1 = p[static_cast<std::size_t>(ii + i1 + p[static_cast<std::size_t>(jj + j1)])] % 12;
  const int g2 = p[static_cast<std::size_t>(ii + 1 + p[static_cast<std::size_t>(jj + 1)])] % 12;
  // The factor brings the small corner sums to about -1..1.
  return 70.0f * (corner2(x0, y0, g0) + corner2(x1, y1, g1) + corner2(x2, y2, g2));
}

float SimplexNoise::sample(float x, float y, float z, float w) const {
  constexpr float kSkew = 0.30901699437f;    // (sqrt(5) - 1) / 4
  constexpr float kUnskew = 0.13819660113f;  // (5 - sqrt(5)) / 20
  // Same skew as in two dimensions, here turning the simplex grid into unit hypercubes.
  const float s = (x + y + z + w) * kSkew;
  const int i = fast_floor(x + s);
  const int j = fast_floor(y + s);
  const int k = fast_floor(z + s);
  const int l = fast_floor(w + s);
  const float t = static_cast<float>(i + j + k + l) * kUnskew;
  const float x0 = x - (static_cast<float>(i) - t);
  const float y0 = y - (static_cast<float>(j) - t);
  const float z0 = z - (static_cast<float>(k) - t);
  const float w0 = w - (static_cast<float>(l) - t);

  // Rank the offsets: the simplex steps first along the axis with the largest one.
  int rank_x = 0, rank_y = 0, rank_z = 0, rank_w = 0;
  (x0 > y0 ? rank_x : rank_y)++;
  (x0 > z0 ? rank_x : rank_z)++;
  (x0 > w0 ? rank_x : rank_w)++;
  (y0 > z0 ? rank_y : rank_z)++;
  (y0 > w0 ? rank_y : rank_w)++;
  (z0 > w0 ? rank_z : rank_w)++;
  // Corner n (1..3) of the path steps along each axis whose rank is at least 4 - n.
  const int i1 = rank_x >= 3, j1 = rank_y >= 3, k1 = rank_z >= 3, l1 = rank_w >= 3;
  // Each of the six comparisons gives one point, ties going to the later axis, so the ranks are 0
  // to 3 without repeats. Offsets (0.4, 0.1, 0.3, 0.2) rank 3, 0, 2, 1, and the path steps along
  // x, z, w and then y.
  const int i2 = rank_x >= 2, j2 = rank_y >= 2, k2 = rank_z >= 2, l2 = rank_w >= 2;
  const int i3 = rank_x >= 1, j3 = rank_y >= 1, k3 = rank_z >= 1, l3 = rank_w >= 1;

  const int ii = i & 255, jj = j & 255, kk = k & 255, ll = l & 255;
  const auto& p = permutation_;
  // Chains the table from w through to x, so all four cell indices affect the result; the last
  // mask selects one of the 32 gradients. The steps must be 0 or 1 to stay inside the doubled
  // table.
  const auto hash = [&](int di, int dj, int dk, int dl) {
    const int a = p[static_cast<std::size_t>(ll + dl)];
    const int b = p[static_cast<std::size_t>(kk + dk + a)];
    const int c = p[static_cast<std::size_t>(jj + dj + b)];
    return p[static_cast<std::size_t>(ii + di + c)] & 31;
  };
  const auto f = [](int step) { return static_cast<float>(step); };

  float sum = corner4(x0, y0, z0, w0, hash(0, 0, 0, 0));
  // Each lattice step moves a corner by 1 - kUnskew on its own axis and by -kUnskew on the others,
  // so after n steps every offset has gained n × kUnskew.
  sum += corner4(x0 - f(i1) + kUnskew, y0 - f(j1) + kUnskew, z0 - f(k1) + kUnskew,
                 w0 - f(l1) + kUnskew, hash(i1, j1, k1, l1));
  constexpr float kUnskew2 = 2.0f * kUnskew, kUnskew3 = 3.0f * kUnskew;
  sum += corner4(x0 - f(i2) + kUnskew2, y0 - f(j2) + kUnskew2, z0 - f(k2) + kUnskew2,
                 w0 - f(l2) + kUnskew2, hash(i2, j2, k2, l2));
  sum += corner4(x0 - f(i3) + kUnskew3, y0 - f(j3) + kUnskew3, z0 - f(k3) + kUnskew3,
                 w0 - f(l3) + kUnskew3, hash(i3, j3, k3, l3));
  // The far corner has stepped once on all four axes, so it needs no ranks: each offset changes by
  // 4 × 0.1382 - 1 = -0.4472.
  constexpr float kLast = 4.0f * kUnskew - 1.0f;
  sum += corner4(x0 + kLast, y0 + kLast, z0 + kLast, w0 + kLast, hash(1, 1, 1, 1));
  return 27.0f * sum;
}

}  // namespace engine
