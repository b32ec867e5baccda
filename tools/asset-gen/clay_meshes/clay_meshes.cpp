/*
 * Takes each mesh from the view's own builders, validates it, encodes it and writes it through the
 * context. A failed mesh makes the result false, but the remaining ones are still attempted.
 */
#include "clay_meshes/clay_meshes.hpp"

#include <string>

#include "core/gen_context.hpp"
#include "engine/render3d/pmesh.hpp"
#include "themes/zudev/view/clay_forms.hpp"
#include "themes/zudev/view/clay_surface.hpp"

namespace assetgen {
namespace {

#define RUNTIME(name) AssetSpec{"themes/zudev/assets/runtime/" name ".pmesh", AssetKind::Mesh}
// The order matters: the generator picks entries by index, 0 to 8 for the forms, 9 for the floor
// and 10 for the receiver.
constexpr AssetSpec kMeshes[] = {
    RUNTIME("form-00"), RUNTIME("form-01"), RUNTIME("form-02"), RUNTIME("form-03"),
    RUNTIME("form-04"), RUNTIME("form-05"), RUNTIME("form-06"), RUNTIME("form-07"),
    RUNTIME("form-08"), RUNTIME("floor"),   RUNTIME("receiver"),
};
#undef RUNTIME

bool write_mesh(const GenContext& context, const AssetSpec& spec, const engine::MeshArrays& arrays) {
  // Validation comes before encoding, so rejected arrays never reach the file; the message carries
  // the path to tell which mesh failed.
  if (const std::string error = arrays.validate(); !error.empty())
    return context.fail(std::string(spec.path) + ": " + error);
  const std::vector<std::uint8_t> bytes = engine::encode_pmesh(arrays);
  return context.write_file(spec, bytes);
}

}  // namespace

std::span<const AssetSpec> clay_meshes_assets() {
  return kMeshes;
}

bool generate_clay_meshes(const GenContext& context) {
  bool ok = true;
  for (int form = 0; form < 9; ++form)
    ok = write_mesh(context, kMeshes[form], themes::clay_form_arrays(form)) && ok;
  ok = write_mesh(context, kMeshes[9], themes::clay_floor_arrays()) && ok;
  ok = write_mesh(context, kMeshes[10], themes::receiver_arrays()) && ok;
  return ok;
}

}  // namespace assetgen
