// What the GPU keeps of meshes and textures: a mesh's vertices and indices in its buffers, a
// texture's pixels and mip chain (and, for colour read as sRGB, a decoding copy of its own),
// uploaded again only when their version moves.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/render3d/mesh.hpp"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 16;  // position 3, normal 3, tangent 4, uv 2, colour 4

}  // namespace

// Returns the GL name and, except for a render target, leaves the texture bound on the active
// unit. A render target's name is returned without binding or uploading anything.
unsigned GlRenderer3D::texture_name(const std::shared_ptr<Texture>& texture, bool srgb) {
  const auto& g = gl();
  Texture& t = *texture;
  if (t.is_render_target()) return t.gl_name;  // another picture, drawn by its renderer
  // Only Rgba8 has a decoding copy. A request for sRGB on another format falls back to the shared
  // name and its undecoded values.
  srgb = srgb && t.format() == ImageFormat::Rgba8;
  unsigned* name = &t.gl_name;
  std::uint64_t* version = &t.uploaded_version;
  if (srgb) {
    // Its own GL texture: the 2D renderer reads the same pixels undecoded.
    auto& copy = srgb_copies_[&t];
    // The map is keyed by address, which a new texture may reuse after an old one has died. The
    // weak pointer tells them apart, and the stale GL texture is deleted before its record is
    // replaced.
    if (!copy || copy->texture.lock() != texture) {
      if (copy) g.DeleteTextures(1, &copy->name);
      copy = std::make_unique<SrgbCopy>();
      copy->texture = texture;
    }
    name = &copy->name;
    version = &copy->version;
  }
  if (*name == 0) g.GenTextures(1, name);
  g.BindTexture(GL_TEXTURE_2D, *name);
  // The bind comes before this test, so an unchanged texture is still bound on return.
  if (*version == t.version()) return *name;
  const Image& image = t.image();
  const bool single = image.format == ImageFormat::L8;
  const bool floats = image.format == ImageFormat::Rgba32F;
  const GLenum format = single ? GL_RED : GL_RGBA;
  const GLenum type = floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
  const GLenum internal =
      single ? GL_R8 : (floats ? GL_RGBA32F : (srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8));
  // Rows are tightly packed. Under GL's default alignment of 4, a single-channel row 5 pixels wide
  // would be read as 8 bytes, skewing the picture.
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The uploaded size describes the shared name only, so an sRGB copy allocates its storage anew
  // at each upload. Version 0 means the shared name has no storage to overwrite yet.
  const bool same_size = !srgb && t.uploaded_width == image.width &&
                         t.uploaded_height == image.height && t.uploaded_version != 0;
  if (same_size && !t.mipmaps()) {
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, format, type,
                    image.pixels.data());
  } else {
    g.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), image.width, image.height, 0,
                 format, type, image.pixels.data());
    // A one-channel texture reads as grey rather than red: green and blue repeat the red channel,
    // and alpha reads as 1.
    if (single) {
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
  }
  if (t.mipmaps()) {
    const auto& levels = t.mip_levels();
    // Level 0 went up above, so entry i of the supplied chain is GL level i + 1.
    if (!levels.empty()) {
      for (std::size_t i = 0; i < levels.size(); ++i)
        g.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), static_cast<GLint>(internal),
                     levels[i].width, levels[i].height, 0, format, type, levels[i].pixels.data());
      // A chain may stop short of 1x1, and GL treats a texture with missing levels as incomplete
      // under mipmap filtering. Three supplied levels make levels 0 to 3, so the maximum is 3.
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
    } else {
      g.GenerateMipmap(GL_TEXTURE_2D);
    }
  }
  *version = t.version();
  // Size and dirty rows belong to the shared name. Clearing the rows after filling the sRGB copy
  // would lose changes that the shared name has not received.
  if (!srgb) {
    t.uploaded_width = image.width;
    t.uploaded_height = image.height;
    t.clear_dirty_rows();
  }
  return *name;
}

// Leaves the mesh's vertex array bound on every path, including the early return for an unchanged
// version. The GL names live in the mesh, whose destructor queues them for release.
void GlRenderer3D::upload_mesh(Mesh& mesh) {
  const auto& g = gl();
  if (mesh.gl_vertex_array == 0) {
    g.GenVertexArrays(1, &mesh.gl_vertex_array);
    g.GenBuffers(1, &mesh.gl_vertex_buffer);
    g.GenBuffers(1, &mesh.gl_index_buffer);
    g.BindVertexArray(mesh.gl_vertex_array);
    g.BindBuffer(GL_ARRAY_BUFFER, mesh.gl_vertex_buffer);
    // The index buffer binding is part of the vertex array's state, so binding the array later
    // brings it back. The GL_ARRAY_BUFFER binding is not.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gl_index_buffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Attribute locations 0 to 4 in the order the floats are packed below. The byte offsets come
    // to 0, 12, 24, 40 and 48 in a stride of 64; this list, the stride and the packing must change
    // together.
    const int sizes[5] = {3, 3, 4, 2, 4};
    std::uintptr_t offset = 0;
    for (unsigned i = 0; i < 5; ++i) {
      g.EnableVertexAttribArray(i);
      g.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset));
      offset += static_cast<std::uintptr_t>(sizes[i]) * sizeof(float);
    }
  } else {
    g.BindVertexArray(mesh.gl_vertex_array);
  }
  if (mesh.uploaded_version == mesh.version()) return;
  const MeshArrays& a = mesh.arrays();
  const std::size_t n = a.vertex_count();
  std::vector<float> data(n * kFloatsPerVertex);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = data.data() + i * kFloatsPerVertex;
    const Vector3 p = a.positions[i];
    // Validation lets an optional stream be either empty or as long as the positions, so testing
    // for empty is enough to index it. Missing streams get constants: an upward normal, a tangent
    // along x, zero uv and white.
    const Vector3 nrm = a.normals.empty() ? Vector3(0, 1, 0) : a.normals[i];
    const Vector4 t = a.tangents.empty() ? Vector4(1, 0, 0, 1) : a.tangents[i];
    const Vector2 uv = a.uvs.empty() ? Vector2() : a.uvs[i];
    const Color c = a.colors.empty() ? Color(1, 1, 1, 1) : a.colors[i];
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z,  nrm.x, nrm.y, nrm.z, t.x, t.y,
                                            t.z, t.w, uv.x, uv.y,  c.r,   c.g,   c.b, c.a};
    std::memcpy(v, values, sizeof values);
  }
  // Must be bound again here, since for a mesh set up earlier another buffer may hold this target.
  g.BindBuffer(GL_ARRAY_BUFFER, mesh.gl_vertex_buffer);
  g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // Reaches this mesh's index buffer through the vertex array bound above.
  g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(a.indices.size() * sizeof(std::uint32_t)), a.indices.data(),
               GL_STATIC_DRAW);
  mesh.uploaded_version = mesh.version();
}

}  // namespace engine
