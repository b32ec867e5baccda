#pragma once
// What the full-screen backdrops compute the same for every pixel of a frame: the shared
// stage's two glows, its edge darkening, its look's surface term and its palette, the Neon rings and the
// Apricot ripples of the placements, whether the Holo hand's light is on and whether its board
// cover hides anything, the Vezodarer glow and puffs, the water's shafts and caustic phases,
// and the relief studio's drift. A software rasteriser
// pays every shader instruction once per pixel, so these are worked out here once a frame,
// from the inputs the material already holds (clock, motion, energy, extent, top tint, theme,
// impulses), and handed to the shader as uniforms of their own.

#include <span>
#include <vector>

#include "engine/render/shader_material.hpp"

namespace themes {

// The backdrops' wave(x): a smooth wave in -1..1 with the period and phase of sin(x), the
// same cubic through each half-wave the shaders use.
float backdrop_wave(float x);

// How a placement impulse of `age` seconds spreads: its ring's radius and width, and how far
// beyond the radius (in and out) the ring shows at all.
struct RingSpread {
  float radius = 0.0f;
  float width = 1.0f;
  float reach = 0.0f;
};
RingSpread neon_ring(float age);
RingSpread apricot_ripple(float age);

// The rings of the four impulse slots (screen x, screen y, age, strength), two entries each:
// centre, radius and inverse width; the squared inner and outer reach and the strength faded
// by age. A slot past its life, without strength or missing reaches no pixel.
std::vector<engine::ShaderVec4> impulse_rings(std::span<const engine::ShaderVec4> impulses,
                                              RingSpread (*spread)(float age));

// The Apricot ripples of the four impulse slots, one entry each: centre, radius and strength
// faded by age (every ripple's width and reach are the shader's constants).
std::vector<engine::ShaderVec4> apricot_ripples(std::span<const engine::ShaderVec4> impulses);

// Sets the constants of the backdrop shader the material wears (the shared stage, Neon,
// Apricot, Holo, Vezodarer, the water or the relief studio) from its inputs; any other material is left as it is.
// Call it after the frame's inputs are set.
void feed_backdrop_constants(engine::ShaderMaterial& m);

}  // namespace themes
