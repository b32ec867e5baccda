#pragma once
// `ChromeReflection`: the Chrome look's polished floor. It keeps a height above the mirror for
// every piece, renders flattened, mirrored copies of the pieces' tiles (one instanced draw of at
// most 52 quads) and of the combo atmosphere's three depths into a small offscreen picture
// every frame, smooths the hand light, and hands picture, hand light and the board's rectangle
// to the chrome materials. The mirror is made on the first synced frame of the look in play and
// stops, forgetting its tracks, as soon as the look or the screen leaves.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "play/play_view.hpp"
#include "play/stage_layers.hpp"
#include "themes/chrom/chrome_rules.hpp"
#include "themes/chrom/reflection/chrome_mirror_depth.hpp"

namespace themes {

class ChromeReflection {
 public:
  // The metadata of a pinned piece height.
  static constexpr std::string_view HEIGHT_META = "chrome_height";

  using MaterialSource = std::function<std::shared_ptr<engine::ShaderMaterial>()>;
  using MaterialList = std::function<std::vector<std::shared_ptr<engine::ShaderMaterial>>()>;

  struct Sources {
    // The shared chrome tile material and the chrome underlay material; null while the lux
    // materials do not exist.
    MaterialSource tile_material;
    MaterialSource underlay_material;
    // Every cached lux material of kind 1, for the hand and the board rectangle.
    MaterialList kind_one_materials;
    // The shared stage material, which shows the mirror picture.
    MaterialSource stage_material;
    // The lux clock, the material time of every chrome paint.
    std::function<double()> lux_clock;
  };

  struct Track {
    engine::Vector2 point;  // the projected tile centre, screen coordinates
    engine::Vector2 size;   // the projected tile size; y negative, which mirrors the quad
    float age = 0.0f;
    engine::Color tint;
  };

  ChromeReflection(const play::PlayView& view, engine::Node& host, Sources sources);

  // The paint of a solid tile: the four board corners get their own copies, every other tile
  // the shared chrome tile material (null without one).
  std::shared_ptr<engine::ShaderMaterial> corner_paint(std::optional<int> board_index);

  float piece_height(const engine::Control& piece, bool held, double pickup_progress) const;
  static void set_height(engine::Node* piece, float value);
  static void clear_height(engine::Node* piece);

  // Every frame with the frame time and whether play moves.
  void sync(double delta, bool moving);

  // The atmosphere the mirror copies; connected once the combo atmosphere exists.
  void set_atmosphere(play::AtmosphereMirror atmosphere);

  const ChromeHand& hand() const { return hand_; }
  engine::OffscreenCanvas* mirror() const { return mirror_; }
  engine::InstancedQuads* quads() const { return quads_; }
  const std::vector<ChromeMirrorDepth*>& mirror_depths() const { return depths_; }
  std::size_t track_count() const { return tracks_.size(); }
  const std::vector<std::shared_ptr<engine::ShaderMaterial>>& corner_paints() const {
    return corner_paints_;
  }
  // Where the board's floor must read the mirror this frame, in 0 to 1 units of the screen:
  // round the mirrored tiles and motifs over the board (none: nowhere), or the whole screen
  // while the mirror is not drawn afresh or the board is not measured.
  const std::vector<engine::Rect2>& floor_mirror() const { return floor_mirror_; }
  // Boxes round the atmosphere's motifs as the mirror draws them this frame, in 0 to 1 units
  // of the screen: the mirror holds nothing of the atmosphere elsewhere.
  const std::vector<engine::Rect2>& mirrored_motifs() const { return motifs_; }
  const std::shared_ptr<engine::ShaderMaterial>& reflection_paint() const {
    return reflection_paint_;
  }
  // The last good mirror size, kept while the viewport has no area.
  engine::Vector2i mirror_size() const { return mirror_size_; }

 private:
  struct Entry {
    const engine::Node* tile;
    Track track;
  };
  bool showing() const;
  void stop();
  void create_mirror();
  void wire_depth(ChromeMirrorDepth& depth) const;
  void track_pieces(engine::Vector2 viewport);
  void upload();
  void mirror_motifs(engine::Vector2 logical, double delta);
  void feed_materials();

  const play::PlayView& view_;
  engine::Node& host_;
  Sources sources_;
  ChromeHand hand_;
  engine::OffscreenCanvas* mirror_ = nullptr;
  engine::InstancedQuads* quads_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> reflection_paint_;
  std::vector<Entry> tracks_;
  std::vector<ChromeMirrorTile> shown_tiles_;  // the tiles drawn into the mirror this frame
  std::vector<engine::Rect2> floor_mirror_{engine::Rect2(0, 0, 1, 1)};
  std::vector<engine::Rect2> motifs_;
  std::vector<std::shared_ptr<engine::ShaderMaterial>> corner_paints_;
  std::vector<ChromeMirrorDepth*> depths_;
  play::AtmosphereMirror atmosphere_;
  engine::Vector2i mirror_size_{CHROME_MIRROR_WIDTH, 640};
  engine::ShaderVec4 board_rect_{0, 0, 0, 0};
};

}  // namespace themes
