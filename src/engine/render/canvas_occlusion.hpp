#pragma once
// Which batches of a frame a later full-screen opaque layer hides entirely, so the renderer
// need not draw them: the home page's own backdrop over the play stage, a cover picture over
// everything before it. On a software rasteriser every hidden full-screen layer costs as
// much as a visible one. Pure CPU work on the batcher's output, no GL.

#include <vector>

#include "engine/render/canvas_batcher.hpp"

namespace engine {

// A layer hides what was drawn before it back to the last step that reads or redirects the
// picture (a screen copy, a group's start or end), and only where no stencil clip is open
// from before that point. It counts as a layer when it is one drawing step without a clip
// that holds a rectangle over the whole viewport painted fully opaque: a shader material
// that says so (BlendMode::Opaque; an antialiased rectangle the size of the viewport counts,
// its fringe filling the half pixel at the edges), or plain colour or an opaque texture at
// full alpha whose rectangle itself reaches every edge.
std::vector<bool> hidden_batches(const CanvasBatcher& batches, int width, int height);

// Whether such a layer paints over the frame's clear: one before anything reads the picture.
bool hides_the_clear(const CanvasBatcher& batches, int width, int height);

// Cuts out of earlier triangles what a later opaque rectangle paints over, as the same layer
// rules allow: the rectangle is two triangles in a row of plain colour or an opaque texture at
// full alpha, or of a shader that says it paints opaque (the bulk of a panel, a board or a
// console), or the opaque core a shader declares inside each of its rectangles
// (ShaderMaterial::set_opaque_inset: the faces of a board's tiles, from the size of a cut on),
// and everything drawn before it back to the last
// step that reads the picture lies under it. Shaded drawing is cut from a small cut on, plain
// colour only where a cut spares a great many pixels (a board's frame under its floor). The
// pixels come out the same; the rasteriser never shades what would be painted over (a
// software one shades every pixel of a triangle, whatever its shader's branches skip).
// A picture's quad covers in the same way where the picture is opaque (its pixels there are
// copied over whatever lay below).
void cut_covered_triangles(CanvasBatcher& batches, int width, int height);

// The whole pixels of a picture, `width` x `height`, that its content paints fully opaque: the
// opaque rectangles and declared cores among its triangles, as above. Nothing drawn later in a
// picture makes a pixel less opaque (every blend keeps a full alpha full), and the rectangles
// shrink to whole pixels, so no rasterising rule at their edges can tell them apart.
std::vector<Rect2> opaque_picture_pixels(const CanvasBatcher& content, int width, int height);

}  // namespace engine
