#pragma once
// The plush look's rules without its nodes: which fabric a tile is cut from and how light it
// is, the tiles' rounded corners, the painted board and tray pictures, the scenery's layout at
// most 900 units wide, its slow swing, how it holds still on screen while the board shakes, and
// the cushion behind the combo badge. The stage and the tile styling apply what these return.

#include <array>
#include <string_view>

#include "engine/core/math.hpp"

namespace themes::plush {

// The fabric of each slot of the look's own palette: pink, violet, orange, mint.
inline constexpr std::array<std::string_view, 4> FABRIC_NAMES = {"tile-pink", "tile-violet",
                                                                 "tile-orange", "tile-mint"};
inline constexpr std::string_view ASSET_DIRECTORY = "themes/pluesch/assets/";

inline constexpr float SHADE_FLOOR = 0.70f;
inline constexpr float SHADE_CAP = 1.15f;
inline constexpr float SOLID_CORNER = 16.0f;  // whatever the neighbours
inline constexpr float EMPTY_CORNER = 8.0f;
inline constexpr float SCENERY_MAX_WIDTH = 900.0f;
inline constexpr double SWING_PERIOD = 9.0;  // one turn of the scenery motion

// A fabric tile's face: the picture and the modulation it is drawn with.
struct FabricFace {
  int slot = 0;          // index into FABRIC_NAMES
  float shade = 1.0f;    // the grey the picture is multiplied by
  engine::Color modulate;  // (shade, shade, shade, alpha of the tint)
};

// The nearest palette slot of the look record (lower index on a tie), and a shade from the
// difference of the tint's value to that colour's: lighter and darker tints keep their fabric.
FabricFace fabric_face(engine::Color tint);

// The painted board: 50 units beyond the 590-unit board's top and left edges, 692 square.
engine::Rect2 board_picture_rect(engine::Vector2 board_origin);

// The combo badge's cushion for the badge text's width at size 25.
float cushion_width(float text_width);

// Whether a picture of `texels` drawn over `on_screen` pixels reads its half-size copy instead:
// the art is painted for the largest screens, and drawn at about half its size the copy's texels
// are the means of the four a linear read of the whole picture blends there, at a quarter of
// the reads. A copy drawn up to 2 % larger than its texels moves no pixel by more than a
// level or two.
bool reads_half_picture(engine::Vector2 texels, engine::Vector2 on_screen);

// One scenery sprite as the stage shows it: rest position, width and level.
struct SpriteSpot {
  std::string_view picture;
  int level = 0;  // 0: behind the board, 12: in front of the tray
  engine::Vector2 rest;
  float width = 0.0f;
  engine::Vector2 swing;
  float tilt = 0.0f;
};
inline constexpr int SCENERY_SPRITES = 11;

struct SceneryLayout {
  engine::Rect2 backdrop;  // the hills cover the whole area
  std::array<SpriteSpot, SCENERY_SPRITES> sprites;
};

// The scenery for an area whose horizon edge is `edge_y` (the board's top in play).
SceneryLayout layout_scenery(engine::Rect2 area, float edge_y);

// The horizon: the board's top in play, else 31 % down the area.
float scenery_edge(bool in_play, float board_top, engine::Rect2 area);

// A sprite's swing at the scenery time: offset from its rest and its rotation.
struct SpritePose {
  engine::Vector2 offset;
  float rotation = 0.0f;
};
SpritePose sprite_pose(const SpriteSpot& sprite, int index, double time);

// What one frame of the stage decides for the scenery. The clock runs only while the game
// moves and motion is not reduced; a shake moves the layout area with the board and the holder
// back against it, so the scenery stands still on screen and is not laid out again.
class SceneryMotion {
 public:
  struct Frame {
    engine::Rect2 view;      // the view in the game node's units
    engine::Vector2 shake;   // the game node's shake offset / the layout scale
    bool in_play = false;
    float board_top = 0.0f;
    bool moving = false;
    bool reduced_motion = false;
    double delta = 0.0;
  };

  // Returns true when the scenery must be laid out again.
  bool sync(const Frame& frame);

  engine::Rect2 area() const { return area_; }
  float edge() const { return edge_; }
  engine::Vector2 holder_offset() const { return holder_; }
  double time() const { return time_; }  // radians of the swing, 0 under reduced motion

 private:
  engine::Rect2 area_;
  float edge_ = -1e30f;  // so the first frame lays out
  bool laid_out_ = false;
  engine::Vector2 holder_;
  double clock_ = 0.0;
  double time_ = 0.0;
};

}  // namespace themes::plush
