// Runs of plain drawing expanded in chunks on the collect workers, then joined in order so
// that the vertices, indices and batches are those the game thread alone would make.
#include <algorithm>
#include <type_traits>
#include <variant>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/collect_workers.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {

std::optional<TexelSource> CanvasBatcher::texels_of(const DrawCommand& command,
                                                    const ItemDrawState& item) {
  // Exactly where add_command would ask for them: the atlas then places the same textures in
  // the same order.
  if (item.modulate.a <= 0 && item.material == nullptr) return std::nullopt;
  CanvasBatcher asks;
  asks.material_ = item.material;
  return std::visit(
      [&](const auto& body) -> std::optional<TexelSource> {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, TextureRectCommand>) {
          const TextureRepeat repeat = body.tile ? TextureRepeat::Repeat : item.repeat;
          return asks.texel_source(body.texture.get(), sampler_for(item.filter, repeat));
        } else if constexpr (std::is_same_v<T, MeshCommand>) {
          if (body.points.empty() || body.indices.empty() || !body.texture) return std::nullopt;
          return asks.texel_source(body.texture.get(), sampler_for(item.filter, item.repeat));
        } else if constexpr (std::is_same_v<T, PolygonCommand>) {
          const auto* shaded = dynamic_cast<const ShaderMaterial*>(item.material);
          const bool shader_uvs = !body.texture && shaded != nullptr && shaded->get_shader() &&
                                  shaded->get_shader()->reads_uv() &&
                                  body.uvs.size() == body.points.size();
          if (!body.texture && !shader_uvs) return std::nullopt;
          Texture* texture = body.texture ? body.texture.get() : white_texture().get();
          return asks.texel_source(texture, sampler_for(item.filter, item.repeat));
        } else {
          return std::nullopt;
        }
      },
      command.body);
}

bool CanvasBatcher::ready_off_thread(DrawStep& step) {
  if (std::holds_alternative<TextCommand>(step.command->body)) return false;
  step.texels = texels_of(*step.command, *step.item);
  return true;
}

int CanvasBatcher::expansion_work(const DrawCommand& command) {
  return std::visit(
      [](const auto& body) -> int {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, RoundedRectCommand>)
          return 48;  // corners of a few segments, core and fringe
        else if constexpr (std::is_same_v<T, PolylineCommand>)
          return 6 * static_cast<int>(body.points.size());
        else if constexpr (std::is_same_v<T, PolygonCommand>)
          return 3 * static_cast<int>(body.points.size());
        else if constexpr (std::is_same_v<T, MeshCommand>)
          return static_cast<int>(body.indices.size() / 3);
        else
          return 2;
      },
      command.body);
}

bool CanvasBatcher::take_chunk(const CanvasBatcher& chunk) {
  if (chunk.batches_.empty()) return chunk.vertices_.empty();
  const CanvasBatch& first = chunk.batches_.front();
  // Only a first batch that use() opened may draw on in the batch before; steps never do.
  const bool join = chunk.first_batch_ && !batches_.empty() &&
                    joins(batches_.back(), *chunk.first_batch_, chunk.first_batch_of_item_);
  if (join) {
    // Drawn on in the batch before, the chunk's first commands would have seen that batch's
    // sampler, flatness and indices: where those differ from the batch it opened, what it made
    // may differ too.
    const CanvasBatch& opened = *chunk.first_batch_;
    const CanvasBatch& last = batches_.back();
    if (last.index_count == 0 || last.solid != opened.solid || last.sampler != opened.sampler ||
        first.unblended != opened.unblended ||
        last.first_index + last.index_count != indices_.size())
      return false;
  }
  const auto base_vertex = static_cast<std::uint32_t>(vertices_.size());
  const auto base_index = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), chunk.vertices_.begin(), chunk.vertices_.end());
  indices_.reserve(indices_.size() + chunk.indices_.size());
  for (const std::uint32_t i : chunk.indices_) indices_.push_back(i + base_vertex);
  std::size_t from = 0;
  if (join) {
    batches_.back().index_count += first.index_count;
    batches_.back().solid = first.solid;
    from = 1;
  }
  for (std::size_t b = from; b < chunk.batches_.size(); ++b) {
    batches_.push_back(chunk.batches_[b]);
    batches_.back().first_index += base_index;
  }
  for (PictureQuadAt quad : chunk.picture_quads_at_) {
    quad.first_index += base_index;
    picture_quads_at_.push_back(quad);
  }
  return true;
}

CanvasBatcher::ClipState CanvasBatcher::clip_state() const {
  return {clip_depth_, clip_shapes_, geometric_clips_, clip_is_geometric_};
}

void CanvasBatcher::set_clip_state(const ClipState& state) {
  clip_depth_ = state.depth;
  clip_shapes_ = state.shapes;
  geometric_clips_ = state.geometric;
  clip_is_geometric_ = state.is_geometric;
}

void CanvasBatcher::do_step(const DrawStep& step) {
  switch (step.kind) {
    case DrawStep::Kind::Command:
      texels_ahead_ = step.texels ? &*step.texels : nullptr;
      add_command(*step.command, *step.item);
      texels_ahead_ = nullptr;
      return;
    case DrawStep::Kind::PushClip:
      push_clip(step.rect, step.radii, step.transform, step.geometric);
      return;
    case DrawStep::Kind::PopClip:
      pop_clip();
      return;
    case DrawStep::Kind::PictureQuad:
      add_picture_quad(*step.picture, step.atlas);
      return;
  }
}

void CanvasBatcher::add_steps(const std::vector<DrawStep>& steps) {
  std::vector<int> work(steps.size());
  long total = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    work[i] = steps[i].kind == DrawStep::Kind::Command ? expansion_work(*steps[i].command) : 8;
    total += work[i];
  }
  const int min_work = CollectWorkers::min_work();
  CollectWorkers* workers =
      total >= min_work && steps.size() >= 2 ? &CollectWorkers::instance() : nullptr;
  std::size_t want = 1;
  if (workers != nullptr) {
    // Each chunk at least half the threshold's work, two per thread: a worker the machine
    // leaves waiting then holds up the frame by less, the others taking the chunks it did not.
    const long by_work = min_work > 0 ? std::max(1L, 2 * total / min_work) : steps.size();
    want =
        std::min<std::size_t>({steps.size(), 2 * (static_cast<std::size_t>(workers->workers()) + 1),
                               static_cast<std::size_t>(by_work)});
  }
  if (want <= 1) {
    for (const DrawStep& s : steps) do_step(s);
    return;
  }
  // Chunks of about equal work, at step boundaries; each starts from the clips open there,
  // found by opening and closing them on a batcher of its own.
  std::vector<std::size_t> starts{0};
  std::vector<ClipState> states{clip_state()};
  CanvasBatcher tracker;
  tracker.set_clip_state(states[0]);
  long so_far = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind == DrawStep::Kind::PushClip || steps[i].kind == DrawStep::Kind::PopClip)
      tracker.do_step(steps[i]);
    so_far += work[i];
    if (starts.size() < want && i + 1 < steps.size() &&
        so_far * static_cast<long>(want) >= total * static_cast<long>(starts.size())) {
      starts.push_back(i + 1);
      states.push_back(tracker.clip_state());
    }
  }
  starts.push_back(steps.size());
  const ClipState end_state = tracker.clip_state();
  const std::size_t n = starts.size() - 1;
  while (chunks_.size() + 1 < n) chunks_.push_back(std::make_unique<CanvasBatcher>());
  // Each chunk also starts from this batcher's lights.
  for (std::size_t k = 1; k < n; ++k) {
    CanvasBatcher& chunk = *chunks_[k - 1];
    chunk.clear();
    chunk.set_clip_state(states[k]);
    chunk.light_set_ = light_set_;
    if (light_set_ >= 0) chunk.light_sets_ = light_sets_;
    chunk.note_first_batch_ = true;
  }
  workers->run(n, [&](std::size_t k) {
    CanvasBatcher& into = k == 0 ? *this : *chunks_[k - 1];
    for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) into.do_step(steps[i]);
  });
  for (std::size_t k = 1; k < n; ++k) {
    if (take_chunk(*chunks_[k - 1])) continue;
    set_clip_state(states[k]);
    for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) do_step(steps[i]);
  }
  set_clip_state(end_state);
}

}  // namespace engine
