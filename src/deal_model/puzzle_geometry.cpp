/*
 * Rates single placements, whole boards and trio plans with bit masks in which cell x, y is bit y
 * * 8 + x. board() derives line counts and concave cells, action() and future() build their
 * ratings on them, and hand() replays a plan, rating its placements through action() and, in full
 * mode, the final board through future(). The memos are keyed by masks alone, so configure() must
 * run before the first rating and again whenever the tables change. The JSON functions at the end
 * write the results and read a placement back.
 */
#include "deal_model/puzzle_geometry.hpp"

#include <algorithm>
#include <array>

#include "board/board_sim.hpp"
#include "engine/core/cpu_dispatch.hpp"

namespace dealing {

namespace {

constexpr std::array<int, 6> kFutureProbeIds = {3, 7, 8, 18, 21, 22};
constexpr int kFutureSamples = 12;
constexpr double kMeaningfulFit = 0.24;
constexpr double kParkingFit = 0.19;

// The JSON integer is signed, so a mask with cell 63 set is written as a negative number; the cast
// in placement_fit_from_json restores the same 64 bits.
std::int64_t signed_mask(BoardMask mask) {
  return static_cast<std::int64_t>(mask);
}

}  // namespace

void PuzzleGeometry::configure(const Popcounts& counts, const LineMasks& masks) {
  pops_ = counts;
  table_counts_bits_ = counts_bits(counts);
  lines_ = masks;
  // Cached answers were computed with the previous tables, so they are dropped with them.
  // cache_hits is not reset and keeps counting.
  boards_.clear();
  placements_.clear();
  future_cache_.clear();
}

GeometryPiece PuzzleGeometry::piece(BoardMask part) const {
  GeometryPiece p;
  p.cells = count(part);
  p.perimeter = perimeter(part);
  for (int i = 0; i < 16; ++i) p.adds[i] = count(part & lines_[i]);
  return p;
}

PLINVOR_BIT_COUNT_CLONES GeometryBoard PuzzleGeometry::board(BoardMask mask) {
  if (const GeometryBoard* found = boards_.find(mask)) {
    ++cache_hits;
    return *found;
  }
  GeometryBoard b;
  for (int cell = 0; cell < 64; ++cell) {
    if ((mask >> cell) & 1) continue;
    const int x = cell % 8;
    const int y = cell / 8;
    int neighbours = 0;
    // The edge tests stop a row from running into the next: bit 7 lies just before bit 8, but cell
    // 7 ends row 0 and cell 8 starts row 1. Walls do not count as neighbours, so an empty corner
    // is concave only when both its neighbours are occupied.
    if (x > 0) neighbours += (mask >> (cell - 1)) & 1;
    if (x < 7) neighbours += (mask >> (cell + 1)) & 1;
    if (y > 0) neighbours += (mask >> (cell - 8)) & 1;
    if (y < 7) neighbours += (mask >> (cell + 8)) & 1;
    if (neighbours >= 2) b.concave |= BoardMask{1} << cell;
  }
  for (int i = 0; i < 16; ++i) {
    b.counts[i] = count(mask & lines_[i]);
    if (b.counts[i] >= 5 && b.counts[i] <= 7) ++b.near;
  }
  b.occupied = count(mask);
  return boards_.insert(mask, b);
}

PLINVOR_BIT_COUNT_CLONES PlacementFit PuzzleGeometry::action(BoardMask before, BoardMask part,
                                                             BoardMask after, int cleared) {
  const PlacementKey key{before, part};
  if (const PlacementFit* found = placements_.find(key)) {
    ++cache_hits;
    return *found;
  }
  const GeometryBoard b = board(before);
  // An empty part, which hand() passes for an origin off the board, would otherwise divide by
  // zero; perimeter() has its own floor of 4.
  const int cells = std::max(1, count(part));
  const int touch = contacts(part, before);
  const int gap_cells = count(part & b.concave);

  PlacementFit fit;
  fit.contact_edges = touch;
  fit.contact_ratio = std::clamp(static_cast<double>(touch) / perimeter(part), 0.0, 1.0);
  fit.gap_completion = std::clamp(static_cast<double>(gap_cells) / cells, 0.0, 1.0);
  double progress = 0.0;
  for (int i = 0; i < 16; ++i) {
    if ((part & lines_[i]) == 0) continue;
    const double added = count(part & lines_[i]);
    const double old = b.counts[i];
    // The product with the old count favours lines that are already well filled. A three-cell
    // piece that takes a line from 5 to 8 earns 2 * 5 * 3 + 0.65 * 9 = 35.85 from that line,
    // against a divisor of 15 * 3 = 45.
    progress += 2.0 * old * added + 0.65 * added * added;
  }
  fit.construction_progress = std::clamp(progress / (15.0 * cells), 0.0, 1.0);
  // An empty board offers nothing to touch or fill, so it gets a fixed middle value. Otherwise the
  // weights sum to 1 and each term lies in 0 to 1, which keeps the quality in that range.
  fit.shape_fit_quality = before == 0 ? 0.5
                                      : 0.55 * fit.contact_ratio + 0.25 * fit.gap_completion +
                                            0.20 * fit.construction_progress;
  fit.parking_move = before != 0 && touch == 0 && gap_cells == 0 && cleared == 0;
  fit.placed = part;
  fit.board = after;
  fit.lines = cleared;
  placements_.insert(key, fit);
  return fit;
}

PLINVOR_BIT_COUNT_CLONES double PuzzleGeometry::future(
    BoardMask mask, std::span<const board::ShapeData> shape_data) {
  if (mask == 0) return 0.75;
  // The catalog is not part of the key, so callers must pass the same shape_data until configure()
  // empties the cache.
  if (const double* found = future_cache_.find(mask)) return *found;
  const GeometryBoard b = board(mask);
  double total = 0.0;
  for (int id : kFutureProbeIds) {
    if (id >= static_cast<int>(shape_data.size())) continue;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    std::array<BoardMask, 64> free{};
    int free_count = 0;
    for (int i = 0; i < data.origin_count; ++i) {
      if ((data.masks[i] & mask) == 0) free[free_count++] = data.masks[i];
    }
    const int samples = std::min(kFutureSamples, free_count);
    double best = 0.0;
    for (int s = 0; s < samples; ++s) {
      // Spreads the samples evenly over the free placements: with 30 free and 12 samples the
      // indices are 0, 2, 5, 7 and so on up to 27. With 12 or fewer, each one is rated once.
      const BoardMask placed = free[(s * free_count) / samples];
      const double rating = static_cast<double>(contacts(placed, mask)) / perimeter(placed) +
                            0.40 * count(placed & b.concave) / std::max(1, count(placed));
      best = std::max(best, rating);
    }
    total += std::clamp(best, 0.0, 1.0);
  }
  // Divides by the full probe count, so a probe without a free placement, or with an id beyond the
  // catalog, counts as 0 and lowers the value.
  const double value = total / static_cast<double>(kFutureProbeIds.size());
  future_cache_.insert(mask, value);
  return value;
}

PLINVOR_BIT_COUNT_CLONES PuzzleProfile PuzzleGeometry::hand(
    BoardMask mask, std::span<const int> ids, std::span<const board::Origin> solution,
    std::span<const board::ShapeData> shape_data,
    std::span<const ConstructionStep> construction_history, bool full) {
  PuzzleProfile profile;
  profile.broad_fit_evaluated = full;
  const std::size_t steps = std::min(ids.size(), solution.size());
  BoardMask current = mask;
  double fit_sum = 0.0;
  int rated = 0;
  int parking = 0;
  double witness_fit = 0.0;
  double witness_gap = 0.0;
  double witness_progress = 0.0;
  double witness_contacts = 0.0;
  std::array<bool, 16> prepared{};
  double synergy = 0.0;
  double continuity = 0.0;

  for (std::size_t k = 0; k < steps; ++k) {
    const int id = ids[k];
    // An unknown id leaves the board unchanged and adds no option, so shape_fit_options can be
    // shorter than the plan.
    if (id < 0 || id >= static_cast<int>(shape_data.size())) continue;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];

    ShapeFitOption option;
    option.id = id;
    if (full) {
      std::vector<double> fits;
      for (int i = 0; i < data.origin_count; ++i) {
        // Options are rated on the start board, not on `current`, so they show how each shape fits
        // before the other pieces land.
        if ((data.masks[i] & mask) != 0) continue;
        const board::SimPlacement sim = board::sim_place_and_clear(mask, data, data.origins[i]);
        fits.push_back(action(mask, data.masks[i], sim.board, sim.cleared_lines).shape_fit_quality);
      }
      std::sort(fits.begin(), fits.end(), std::greater<>());
      option.legal_placements = static_cast<int>(fits.size());
      if (!fits.empty()) {
        // Averages up to three best fits: 0.5, 0.4, 0.3 and 0.2 give 0.4, while a shape with two
        // placements averages those two. A shape with none stays out of both the mean and the
        // parking rate.
        const std::size_t top = std::min<std::size_t>(3, fits.size());
        double top_sum = 0.0;
        for (std::size_t i = 0; i < top; ++i) top_sum += fits[i];
        option.best_fit_quality = fits.front();
        option.top_three_fit_quality = top_sum / static_cast<double>(top);
        option.meaningful_fit_positions = static_cast<int>(
            std::count_if(fits.begin(), fits.end(), [](double f) { return f >= kMeaningfulFit; }));
        option.forced_parking_estimate = mask != 0 && option.best_fit_quality < kParkingFit;
        fit_sum += option.top_three_fit_quality;
        ++rated;
        if (option.forced_parking_estimate) ++parking;
      }
    }
    profile.shape_fit_options.push_back(option);

    const board::Origin origin = solution[k];
    const int shift = origin.y * 8 + origin.x;
    // Shifting a 64-bit mask by a negative amount or by 64 and more is undefined, so such an
    // origin yields an empty part.
    const BoardMask part = (shift >= 0 && shift < 64) ? data.base_mask << shift : 0;
    const board::SimPlacement sim = board::sim_place_and_clear(current, data, origin);
    const PlacementFit step = action(current, part, sim.board, sim.cleared_lines);
    witness_fit += step.shape_fit_quality;
    witness_gap += step.gap_completion;
    witness_progress += step.construction_progress;
    witness_contacts += step.contact_edges;
    // Without the broad rating, the planned placement itself supplies the fit and the parking
    // count.
    if (!full) {
      fit_sum += step.shape_fit_quality;
      ++rated;
      if (step.parking_move) ++parking;
    }

    // Full lines must be looked for before the clear, because sim.board no longer holds them.
    const BoardMask joined = current | part;
    for (int i = 0; i < 16; ++i) {
      const BoardMask line = lines_[i];
      if ((joined & line) == line) {
        // Counts only lines that an earlier step of the plan built up. A line with 2 blocks that
        // gets 3 is prepared at 5; 3 more from a later piece complete it and count once. A line
        // completed by the first piece does not count.
        if (prepared[i]) ++profile.prepared_clear_lines;
        prepared[i] = false;
      } else if ((part & line) != 0 && count(joined & line) >= 4) {
        prepared[i] = true;
      }
    }

    // `current & ~mask` leaves blocks in cells that were empty at the start, so this measures
    // contact with the plan's earlier pieces. The first step adds 0, which is why a trio's sum is
    // divided by 2 below.
    synergy += static_cast<double>(contacts(part, current & ~mask)) / perimeter(part);

    for (const ConstructionStep& entry : construction_history) {
      for (int i = 0; i < 16; ++i) {
        if (((entry.lanes >> i) & 1) == 0) continue;
        // The count is taken before the piece lands. A line listed in two history entries earns
        // the bonus twice, 0.11 for one touch; the sum is clamped to 1 at the end.
        const int blocks = count(current & lines_[i]);
        if (blocks >= 3 && blocks <= 7 && (part & lines_[i]) != 0) continuity += 0.055;
      }
    }
    // The next step must start from the cleared board, as it would in play.
    current = sim.board;
  }

  profile.shape_fit_quality = fit_sum / std::max(1, rated);
  // The witness averages divide by 3 whatever the number of steps, so a missing or skipped step
  // counts as 0: two steps of 0.6 give 0.4. The shape fit above divides by the rated steps
  // instead.
  profile.witness_fit_quality = witness_fit / 3.0;
  profile.contact_edges = witness_contacts / 3.0;
  profile.gap_completion = witness_gap / 3.0;
  profile.construction_progress = witness_progress / 3.0;
  profile.set_synergy = std::clamp(synergy / 2.0, 0.0, 1.0);
  profile.forced_parking_rate = static_cast<double>(parking) / std::max(1, rated);
  profile.future_fit_quality = full ? future(current, shape_data) : 0.5;
  profile.construction_continuity = std::clamp(continuity, 0.0, 1.0);
  return profile;
}

engine::Json to_json(const PlacementFit& fit) {
  engine::Json out = engine::Json::object();
  out["shape_fit_quality"] = fit.shape_fit_quality;
  out["contact_edges"] = fit.contact_edges;
  out["contact_ratio"] = fit.contact_ratio;
  out["gap_completion"] = fit.gap_completion;
  out["construction_progress"] = fit.construction_progress;
  out["parking_move"] = fit.parking_move;
  out["placed"] = signed_mask(fit.placed);
  out["board"] = signed_mask(fit.board);
  out["lines"] = fit.lines;
  return out;
}

PlacementFit placement_fit_from_json(const engine::Json& value) {
  PlacementFit fit;
  // Anything but an object, null included, yields the default fit.
  if (!value.is_object()) return fit;
  fit.shape_fit_quality = value.value("shape_fit_quality", fit.shape_fit_quality);
  fit.contact_edges = value.value("contact_edges", fit.contact_edges);
  fit.contact_ratio = value.value("contact_ratio", fit.contact_ratio);
  fit.gap_completion = value.value("gap_completion", fit.gap_completion);
  fit.construction_progress = value.value("construction_progress", fit.construction_progress);
  fit.parking_move = value.value("parking_move", fit.parking_move);
  fit.placed = static_cast<BoardMask>(value.value("placed", std::int64_t{0}));
  fit.board = static_cast<BoardMask>(value.value("board", std::int64_t{0}));
  fit.lines = value.value("lines", fit.lines);
  return fit;
}

engine::Json to_json(const ShapeFitOption& option) {
  engine::Json out = engine::Json::object();
  out["id"] = option.id;
  out["legal_placements"] = option.legal_placements;
  out["best_fit_quality"] = option.best_fit_quality;
  out["top_three_fit_quality"] = option.top_three_fit_quality;
  out["meaningful_fit_positions"] = option.meaningful_fit_positions;
  out["forced_parking_estimate"] = option.forced_parking_estimate;
  return out;
}

engine::Json to_json(const PuzzleProfile& profile) {
  engine::Json out = engine::Json::object();
  out["schema"] = profile.schema;
  out["broad_fit_evaluated"] = profile.broad_fit_evaluated;
  out["shape_fit_quality"] = profile.shape_fit_quality;
  out["witness_fit_quality"] = profile.witness_fit_quality;
  out["contact_edges"] = profile.contact_edges;
  out["gap_completion"] = profile.gap_completion;
  out["construction_progress"] = profile.construction_progress;
  out["set_synergy"] = profile.set_synergy;
  out["prepared_clear_lines"] = profile.prepared_clear_lines;
  out["forced_parking_rate"] = profile.forced_parking_rate;
  out["future_fit_quality"] = profile.future_fit_quality;
  out["construction_continuity"] = profile.construction_continuity;
  engine::Json options = engine::Json::array();
  for (const ShapeFitOption& option : profile.shape_fit_options) options.push_back(to_json(option));
  out["shape_fit_options"] = options;
  return out;
}

}  // namespace dealing
