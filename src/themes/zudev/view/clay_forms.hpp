#pragma once
// The clay scene's generated meshes: the nine form lumps (each a rounded, hand-squeezed block
// that sits in one well at scale 1, drawn from a seed of its own) and the floor plane. The
// asset generator writes them as prepared meshes; the view builds the same ones when a prepared
// mesh is missing or broken.

#include "engine/render3d/mesh.hpp"

namespace themes {

// Form `index` (0 to 8); the same arrays on every run.
engine::MeshArrays clay_form_arrays(int index);

// The floor: 42 x 42 world units in the ground plane, subdivided 80 times across and 128 times
// in depth.
engine::MeshArrays clay_floor_arrays();

}  // namespace themes
