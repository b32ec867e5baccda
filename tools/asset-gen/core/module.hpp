#pragma once
// A family of generated files (the toybox art, the LCD font, ...). The generator runs every
// module of the table in `modules.cpp`, several at once; a module only talks to its context.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

struct Module {
  const char* name;
  // Draws and writes every file of `assets`; false (with the reason given to the context's
  // `fail`) when anything went wrong.
  bool (*generate)(const GenContext& context);
  // The resource files the module writes.
  std::span<const AssetSpec> (*assets)();
};

std::span<const Module> modules();

}  // namespace assetgen
