#pragma once
// A sheet of the generated sound files: one row per file with its set, name, length, peak and
// loudness, and a spectrogram on a shared time axis (0 to 2 s, frequency on a log scale from
// 60 Hz to 11 kHz). The tool renders it to a PNG, so a recipe change shows up as a picture.

#include <filesystem>

#include "engine/core/node.hpp"

namespace tool {

inline constexpr int SOUND_SHEET_WIDTH = 1280;
inline constexpr int SOUND_SHEET_HEIGHT = 2320;

// Adds the sheet below `root`; the files are read from `resource_root`.
void build_sound_sheet(engine::Node& root, const std::filesystem::path& resource_root);

}  // namespace tool
