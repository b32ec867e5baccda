// The renderer's life and the picture's order: it is made with its samplers, keeps each
// viewport's targets (sized, multisampled as the GPU offers) and releases what was dropped, and
// render_viewport runs one picture's passes in turn (sky, shadow map, ground layer, the bodies
// with the kept layer, resolve). The passes themselves live in the files beside this one.
#include "engine/render3d/gl_renderer_3d.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/gl_renderer_3d_internal.hpp"
#include "engine/render3d/timed_pass_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

// Empty means the GPU's own GL_MAX_SAMPLES counts; a value set here replaces it in
// prepare_targets, for every viewport.
std::optional<int> g_forced_max_samples;

// Warnings given once per viewport.
enum LimitReport : int {
  // Each value is one bit of the viewport's `reported_limits()`, so several can be set side by
  // side: a picture clamped in both size and samples holds 1 | 2 = 3. A new reason needs the next
  // free power of two.
  kSizeClamped = 1,
  kSamplesClamped = 2,
  kNoMultisampling = 4,
  kIncomplete = 8
};

// The sample count to ask for: the fewest the GPU offers for colour and depth that is at
// least `wanted` (or the most it offers). A driver may round an unoffered count up (Mesa's
// software rasteriser has only 4), and a picture should not cost twice what it reports.
int offered_samples(int wanted, int max_samples) {
  // Colour is asked first and its usable counts land in `both`; the depth round then keeps only
  // counts already there, leaving the intersection. With 2, 4 and 8 in both lists, a wish for 3
  // gives 4 and a wish for 16 gives 8.
  const auto& g = gl();
  std::vector<int> both;
  for (const GLenum format : {GLenum(GL_RGBA8), GLenum(GL_DEPTH_COMPONENT24)}) {
    // The count stays 0 if the driver writes nothing, and the list is then empty rather than of
    // unknown length.
    GLint count = 0;
    g.GetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(static_cast<std::size_t>(std::max(0, count)));
    if (!counts.empty())
      g.GetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, count, counts.data());
    std::vector<int> usable;
    for (const GLint c : counts)
      if (c > 1 && c <= max_samples &&
          (format == GL_RGBA8 || std::count(both.begin(), both.end(), c)))
        usable.push_back(c);
    both = std::move(usable);
  }
  if (both.empty()) return std::min(wanted, max_samples);  // nothing listed: ask and see
  // lower_bound needs ascending order, and `both.back()` is the largest count only once sorted.
  std::sort(both.begin(), both.end());
  const auto at_least = std::lower_bound(both.begin(), both.end(), wanted);
  return at_least != both.end() ? *at_least : both.back();
}

}  // namespace

namespace testing {
// Takes effect the next time prepare_targets runs: the maximum is part of what existing targets
// are matched against, so a change rebuilds them. Below 2, a multisampled request falls back to
// one sample with a warning.
void force_max_samples_3d(std::optional<int> samples) {
  g_forced_max_samples = samples;
}
}  // namespace testing

std::unique_ptr<GlRenderer3D> GlRenderer3D::create(std::string version_line,
                                                   std::string gl_renderer) {
  const auto& g = gl();
  // The constructor is private, which std::make_unique cannot reach.
  auto r = std::unique_ptr<GlRenderer3D>(new GlRenderer3D());
  // "#version 300 es" holds " es" and counts as GLES; "#version 330 core" does not. The line must
  // be searched before it is moved away below.
  r->gles_ = version_line.find(" es") != std::string::npos;
  r->version_line_ = std::move(version_line);
  r->gl_renderer_ = std::move(gl_renderer);
  // One sampler for each pairing of nearest, linear or mipmapped filtering with clamp or repeat.
  // The array is indexed by the k... constants, so their values have to stay within 0 to 5.
  g.GenSamplers(6, r->samplers_);
  for (int i = 0; i < 6; ++i) {
    const bool nearest = i == kNearestClamp || i == kNearestRepeat;
    const bool mip = i == kMipClamp || i == kMipRepeat;
    const bool repeat = i == kNearestRepeat || i == kLinearRepeat || i == kMipRepeat;
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    // Magnification has no mip levels to choose from, so the mipmapped samplers use plain linear
    // here.
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  g.GenSamplers(1, &r->shadow_sampler_);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of the texel neighbourhood passes `reference <=
  // stored depth` instead of the depth itself. The shader has to read it through a shadow sampler
  // type.
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  g.GenSamplers(1, &r->radiance_sampler_);
  // One level per lookup: a body's roughness is the same all over, so nothing bands.
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A core desktop context refuses to draw with no vertex array bound, even when the shader reads
  // no attributes.
  g.GenVertexArrays(1, &r->empty_vao_);
  // The member is passed because the parameter was moved from above.
  set_current_renderer_name(r->gl_renderer_);
  r->created_ = std::chrono::steady_clock::now();
  return r;
}

// GL ignores the name 0 in these deletes, so a set with only some of its objects made can be
// passed. The names are not reset, so the caller has to drop or replace the record afterwards. The
// picture's own texture is not among them: it belongs to the viewport's Texture and outlives a
// resize.
void GlRenderer3D::release_targets(Targets& t) {
  const auto& g = gl();
  g.DeleteFramebuffers(1, &t.shadow_fbo);
  g.DeleteTextures(1, &t.shadow_depth);
  g.DeleteFramebuffers(1, &t.msaa_fbo);
  g.DeleteFramebuffers(1, &t.resolve_fbo);
  g.DeleteRenderbuffers(1, &t.msaa_color);
  g.DeleteRenderbuffers(1, &t.msaa_depth);
  g.DeleteRenderbuffers(1, &t.resolve_depth);
  g.DeleteFramebuffers(1, &t.layer_fbo);
  g.DeleteTextures(1, &t.layer_color);
  g.DeleteTextures(1, &t.layer_depth);
  g.DeleteFramebuffers(1, &t.ground_fbo);
  g.DeleteFramebuffers(1, &t.ground_shadow_fbo);
  g.DeleteTextures(1, &t.ground_shadow_depth);
  for (unsigned* name : {&t.ground_light, &t.ground_share, &t.ground_lookup, &t.ground_depth})
    g.DeleteTextures(1, name);
}

GlRenderer3D::~GlRenderer3D() {
  // Without the GL functions no delete call can be made, so the names are left to go with their
  // context.
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  for (auto& [id, t] : targets_) release_targets(*t);
  // Emptied so that release_dropped_objects at the end finds no viewport whose targets it would
  // release a second time; `skies_` is cleared for the same reason.
  targets_.clear();
  for (auto& [id, entry] : programs_)
    if (entry->program.id) g.DeleteProgram(entry->program.id);
  for (auto& [id, sky] : sky_programs_)
    if (sky.id) g.DeleteProgram(sky.id);
  if (layer_program_) g.DeleteProgram(layer_program_);
  if (ground_program_.id) g.DeleteProgram(ground_program_.id);
  for (auto& [id, sky] : skies_) g.DeleteTextures(1, &sky->cube);
  skies_.clear();
  for (auto& [texture, copy] : srgb_copies_) g.DeleteTextures(1, &copy->name);
  g.DeleteSamplers(6, samplers_);
  g.DeleteSamplers(1, &shadow_sampler_);
  g.DeleteSamplers(1, &radiance_sampler_);
  g.DeleteTextures(1, &white_);
  g.DeleteVertexArrays(1, &empty_vao_);
  release_dropped_objects();
}

// Counts the union of both maps: with targets for viewports 1 and 2 and skies for 2 and 3, it is 2
// + 1 = 3.
std::size_t GlRenderer3D::viewports_held() const {
  std::size_t held = targets_.size();
  for (const auto& [id, sky] : skies_) held += targets_.count(id) ? 0 : 1;
  return held;
}

float GlRenderer3D::time() const {
  if (fixed_time_) return *fixed_time_;
  // The steady clock never runs backwards, so a change of the system time cannot make TIME jump.
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - created_).count();
}

void GlRenderer3D::release_dropped_objects() {
  const auto& g = gl();
  // Taking the lists hands their names over to this call, so they have to be deleted here, while
  // the context is current.
  const ReleasedGlBuffers dropped = take_released_gl_buffers();
  if (!dropped.buffers.empty())
    g.DeleteBuffers(static_cast<GLsizei>(dropped.buffers.size()), dropped.buffers.data());
  if (!dropped.vertex_arrays.empty())
    g.DeleteVertexArrays(static_cast<GLsizei>(dropped.vertex_arrays.size()),
                         dropped.vertex_arrays.data());
  // A viewport that went away leaves its targets, layers and sky cube behind: freed here.
  auto gone = [](std::uint64_t id) { return !instance_from_id_as<Viewport3D>(ObjectId{id}); };
  // `erase` returns the iterator after the removed entry, so only the branch that keeps an entry
  // advances. The maps are keyed by instance id, which lets a vanished viewport be noticed without
  // touching it.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (gone(it->first)) {
      release_targets(*it->second);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = skies_.begin(); it != skies_.end();) {
    if (gone(it->first)) {
      g.DeleteTextures(1, &it->second->cube);
      it = skies_.erase(it);
    } else {
      ++it;
    }
  }
  // The key is a bare address, which a new texture may be given after the old one dies; the weak
  // reference kept with the copy is what tells that its source is gone.
  for (auto it = srgb_copies_.begin(); it != srgb_copies_.end();) {
    if (it->second->texture.expired()) {
      g.DeleteTextures(1, &it->second->name);
      it = srgb_copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer3D::render_viewports(Node& root) {
  std::vector<Viewport3D*> viewports;
  find_viewports_3d(root, viewports);
  // render_viewport starts `stats_` afresh on each call, so the sums are gathered apart and
  // written back after the last viewport. A counter added to the stats needs a line in this loop
  // too.
  Render3DStats total;
  for (Viewport3D* viewport : viewports) {
    if (!viewport->needs_update()) continue;
    render_viewport(*viewport);
    total.viewports += stats_.viewports;
    total.pictures_kept += stats_.pictures_kept;
    total.draw_calls += stats_.draw_calls;
    total.bodies_drawn += stats_.bodies_drawn;
    total.bodies_culled += stats_.bodies_culled;
    total.bodies_kept += stats_.bodies_kept;
    total.grounds_kept += stats_.grounds_kept;
    total.instances_drawn += stats_.instances_drawn;
    total.shadow_casters += stats_.shadow_casters;
    total.cpu_ms += stats_.cpu_ms;
  }
  stats_ = total;
}

// Runs the same collection and signature test as render_viewport, without drawing, and stops at
// the first viewport that would need a new picture.
bool GlRenderer3D::needs_picture(Node& root) {
  std::vector<Viewport3D*> viewports;
  find_viewports_3d(root, viewports);
  for (Viewport3D* viewport : viewports) {
    if (!viewport->needs_update()) continue;
    // Without targets, at another size, or after a picture that was not steady (recorded as 0),
    // the answer is known before the costlier walk.
    const auto it = targets_.find(viewport->get_instance_id().value);
    if (it == targets_.end() || it->second->size != viewport->render_size() ||
        it->second->picture == 0)
      return true;
    // The time is left unset: it is no part of the signature, and a shader whose code mentions
    // TIME already makes the frame unsteady. The targets are needed, as the walk reads their size
    // and sample count.
    Frame f;
    f.viewport = viewport;
    f.targets = it->second.get();
    collect(*viewport, f);
    if (!f.steady || f.picture_signature != it->second->picture) return true;
  }
  return false;
}

// Returns the viewport's targets, rebuilding them when the size, the requested samples or the
// usable maximum changed. It tries multisampling first and falls back to one sample; null means
// even the single-sampled framebuffer could not be completed.
GlRenderer3D::Targets* GlRenderer3D::prepare_targets(Viewport3D& viewport) {
  const auto& g = gl();
  GLint max_renderbuffer = 0, max_texture = 0, max_samples = 0;
  g.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_renderbuffer);
  g.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
  g.GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (g_forced_max_samples) max_samples = *g_forced_max_samples;
  // A reference into the viewport, so what was already warned about is remembered when the targets
  // are rebuilt.
  int& reported = viewport.reported_limits();
  auto warn_once = [&](int bit, const std::string& message) {
    if (reported & bit) return;
    reported |= bit;
    push_warning(message, "3D viewport \"" + viewport.get_name() + "\"");
  };

  const Vector2i wanted = viewport.get_size();
  // The picture is a texture while its multisampled colour and depth are renderbuffers, so the
  // smaller of the two limits counts. At least 1 keeps the scale above zero.
  const double limit = std::max(1, std::min(max_renderbuffer, max_texture));
  // One factor for both sides keeps the proportions: 8192x2048 under a limit of 4096 gives 0.5,
  // hence 4096x1024.
  double scale = std::min({1.0, limit / wanted.x, limit / wanted.y});
  const double area = double(wanted.x) * wanted.y * scale * scale;
  // The factor acts on both sides, hence the root: four times too many pixels halves each side.
  if (area > double(kMaxViewport3DPixels)) scale *= std::sqrt(double(kMaxViewport3DPixels) / area);
  const Vector2i size(std::max(1, static_cast<int>(wanted.x * scale)),
                      std::max(1, static_cast<int>(wanted.y * scale)));
  if (size.x != wanted.x || size.y != wanted.y)
    warn_once(kSizeClamped, "3D picture of " + std::to_string(wanted.x) + "x" +
                                std::to_string(wanted.y) + " is too large; it is drawn at " +
                                std::to_string(size.x) + "x" + std::to_string(size.y));
  const int requested = viewport.get_msaa_samples();
  std::unique_ptr<Targets>& slot = targets_[viewport.get_instance_id().value];
  // Compares what was asked for, not what was made. Asked for 2, a driver may make 4; matching
  // against the 4 would rebuild the targets for every picture.
  if (slot && slot->size == size && slot->asked_samples == requested &&
      slot->most_samples == max_samples)
    return slot.get();
  int samples = requested;
  if (requested > 1 && max_samples < 2) {
    samples = 1;
    warn_once(kNoMultisampling,
              "Multisampling is not available; the 3D picture is drawn "
              "single-sampled");
  } else if (requested > 1) {
    samples = offered_samples(requested, max_samples);
  }
  // The old GL names live only in this record, so they are released before it is overwritten.
  // Shadow map, kept layer and ground layer go with it, since they share the record.
  if (slot) release_targets(*slot);
  slot = std::make_unique<Targets>();
  Targets& t = *slot;
  t.size = size;
  t.asked_samples = requested;
  t.most_samples = max_samples;
  t.samples = samples;

  Texture& picture = *viewport.texture();
  // The name is made once and kept; TexImage2D below gives it new storage, so whoever holds the
  // texture goes on using the same name after a resize.
  if (picture.gl_name == 0) g.GenTextures(1, &picture.gl_name);
  g.BindTexture(GL_TEXTURE_2D, picture.gl_name);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.GenFramebuffers(1, &t.resolve_fbo);
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.gl_name, 0);

  if (samples > 1) {
    g.GenRenderbuffers(1, &t.msaa_color);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_color);
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    g.GenRenderbuffers(1, &t.msaa_depth);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_depth);
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    g.GenFramebuffers(1, &t.msaa_fbo);
    g.BindFramebuffer(GL_FRAMEBUFFER, t.msaa_fbo);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaa_color);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaa_depth);
    const bool complete = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // What the picture costs and looks like is what the driver made, whatever was asked.
      GLint made = 0;
      // The depth renderbuffer was bound last, so colour has to be bound again before it is
      // queried.
      g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_color);
      g.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
      if (made > 1) t.samples = made;
    }
    // Fewer samples than asked is warned about; more (the GPU's least) costs more but loses
    // nothing, and `effective_samples()` tells.
    if (complete && t.samples < requested)
      warn_once(kSamplesClamped, "Multisampling is limited to " + std::to_string(t.samples) +
                                     " samples instead of " + std::to_string(requested));
    if (!complete) {
      warn_once(kIncomplete,
                "The multisampled 3D framebuffer is incomplete; the picture is "
                "drawn single-sampled");
      g.DeleteFramebuffers(1, &t.msaa_fbo);
      g.DeleteRenderbuffers(1, &t.msaa_color);
      g.DeleteRenderbuffers(1, &t.msaa_depth);
      // A zero `msaa_fbo` makes render_viewport skip the resolve, and zeroed names are harmless to
      // release_targets later.
      t.msaa_fbo = t.msaa_color = t.msaa_depth = 0;
      t.samples = 1;
    }
  }
  // Reached for a single-sampled request and after a failed multisampled one. Bodies are then
  // drawn straight into the picture's framebuffer, which therefore needs a depth buffer; with
  // multisampling it only receives the colour blit.
  if (t.samples <= 1) {
    t.samples = 1;
    g.GenRenderbuffers(1, &t.resolve_depth);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.resolve_depth);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              t.resolve_depth);
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    push_error("The 3D framebuffer is incomplete",
               std::to_string(size.x) + "x" + std::to_string(size.y));
    slot.reset();
    return nullptr;
  }
  return &t;
}

// Order matters: targets before the walk, which reads their size and samples; the shadow map
// before the ground layer and bodies that look it up; opaque bodies before blended ones. The
// framebuffer bound on entry is bound again on each way out.
void GlRenderer3D::render_viewport(Viewport3D& viewport) {
  const auto start = std::chrono::steady_clock::now();
  const auto& g = gl();
  GLint previous_fbo = 0;
  g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
  stats_ = {};
  release_dropped_objects();
  // Made with the first picture and kept for the renderer's life. Being white, it leaves a colour
  // multiplied by it unchanged.
  if (!white_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    g.GenTextures(1, &white_);
    g.BindTexture(GL_TEXTURE_2D, white_);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  Targets* targets = prepare_targets(viewport);
  if (!targets) {
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
    return;
  }
  Frame f;
  f.viewport = &viewport;
  f.targets = targets;
  f.time = time();
  collect(viewport, f);
  // An unchanged world keeps its picture: idle frames cost the walk and nothing on the GPU.
  if (f.steady && f.picture_signature == targets->picture) {
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
    viewport.note_rendered(targets->size, targets->samples);
    stats_.viewports = 1;
    stats_.pictures_kept = 1;
    stats_.cpu_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return;
  }
  // A picture that can change by itself is recorded as 0, so it is not taken for a kept one next
  // time.
  targets->picture = f.steady ? f.picture_signature : 0;
  if (f.has_environment && f.environment.sky)
    f.radiance = sky_cube(viewport, f.environment.sky, f.radiance_levels);
  if (f.shadow) draw_shadow_map(f);
  if (!f.ground.empty()) {
    // Without a camera the ground is not drawn at all. When the ground layer cannot be used, the
    // ground bodies join the opaque list, which then has to be sorted again.
    f.use_ground = f.has_camera && prepare_ground(f);
    stats_.grounds_kept = f.use_ground ? 1 : 0;
    if (!f.use_ground) {
      // Drawn with the other opaque bodies, near to far.
      f.opaque.insert(f.opaque.end(), f.ground.begin(), f.ground.end());
      std::stable_sort(
          f.opaque.begin(), f.opaque.end(),
          [](const DrawItem3D& a, const DrawItem3D& b) { return a.far_depth > b.far_depth; });
    }
  }

  // Bound only now, since the passes above draw into framebuffers of their own.
  g.BindFramebuffer(GL_FRAMEBUFFER, targets->draw_fbo());
  g.Viewport(0, 0, targets->size.x, targets->size.y);
  const Color clear = f.has_environment ? f.environment.background : viewport.get_clear_color();
  // Clearing obeys the colour and depth masks, so one left off by an earlier pass would keep old
  // contents in the target.
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.DepthMask(GL_TRUE);
  g.ClearColor(clear.r, clear.g, clear.b, clear.a);
  const LayerUse layer = f.has_camera ? plan_layer(f) : LayerUse::None;
  // A kept layer is copied over the whole target instead.
  if (layer != LayerUse::Keep) {
    const TimedPass3D timed([] { return "clear"; });
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Pixels nobody sees are not shaded: on the software rasteriser the picture costs its area.
  scissor_to_shown(f);
  // Without a camera the picture is just the clear colour.
  if (f.has_camera) {
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.FrontFace(GL_CW);  // the flipped projection turns counter-clockwise fronts clockwise
    bind_frame_textures(f);
    draw_opaque(f, layer);
    // Blended bodies come last, far to near, because each mixes with the colour already behind it.
    draw_bodies(f, f.transparent, true);
  }
  // A blit is cut to the scissor rectangle as well, so with the test left on, only that part of
  // the picture would be resolved.
  g.Disable(GL_SCISSOR_TEST);
  if (targets->msaa_fbo) {
    const TimedPass3D timed([] { return "multisample resolve"; });
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, targets->msaa_fbo);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, targets->resolve_fbo);
    // GLES 3.0 resolves samples only between equal rectangles of the same colour format, which
    // holds here: both sides are RGBA8 at the target's size. Depth is not needed afterwards and
    // stays behind.
    g.BlitFramebuffer(0, 0, targets->size.x, targets->size.y, 0, 0, targets->size.x,
                      targets->size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Leave the state the 2D renderer expects to find.
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_CULL_FACE);
  g.FrontFace(GL_CCW);
  g.Enable(GL_BLEND);
  // A bound sampler object overrides the filter and wrap settings of the texture on its unit, so
  // one left behind would change how later draws sample.
  for (int unit = 0; unit < kFirstMaterialUnit3D + 8; ++unit)
    g.BindSampler(static_cast<GLuint>(unit), 0);
  g.ActiveTexture(GL_TEXTURE0);
  g.BindVertexArray(0);
  g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
  viewport.note_rendered(targets->size, targets->samples);
  // The 2D items showing the picture cannot see it change.
  CanvasItem::note_canvas_change();
  stats_.viewports = 1;
  // Time spent in this call; GL may still be working through the commands after it returns.
  stats_.cpu_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image GlRenderer3D::read_pixels(const Viewport3D& viewport) const {
  const auto it = targets_.find(viewport.get_instance_id().value);
  if (it == targets_.end()) return {};
  const auto& g = gl();
  const Targets& t = *it->second;
  GLint previous = 0;
  g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  // The resolved picture is read, since GL does not allow ReadPixels from a multisampled
  // framebuffer.
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  Image image;
  image.width = t.size.x;
  image.height = t.size.y;
  // Four bytes a pixel, so 640x480 takes 1,228,800. The cast comes first so that the product is
  // computed in size_t, not int.
  image.pixels.resize(static_cast<std::size_t>(t.size.x) * t.size.y * 4);
  // Rows have to be packed tightly to fit the buffer: with an alignment of 8, a row of three
  // pixels (12 bytes) would be padded to 16.
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row 0 of the picture is its top row already.
  g.ReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
  return image;
}

}  // namespace engine
