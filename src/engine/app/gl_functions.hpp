/*
 * Two name lists drive the table: expanding them with one macro declares a typed pointer per
 * function, and expanding them again in the loader fills those pointers, so a name added to a list
 * is both declared and looked up. A caller makes a context current, fills a table with
 * load_gl_functions and installs its address with set_current_gl_functions. From then on gl()
 * hands that table to every caller until another address or null is installed. The installed
 * pointer is the only state shared between these functions, and gl_take_error reads through it
 * too.
 */
#pragma once
// OpenGL ES 3.0 entry points as a function table, loaded through SDL for the current context.
// Nothing links against a GL library directly: the same table serves an ES 3.0 context and the
// desktop GL 3.3 core fallback. Call through it as `engine::gl().Clear(GL_COLOR_BUFFER_BIT)`.

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace engine {

// Entry points present in both ES 3.0 and desktop GL 3.3 core; a context missing any is unusable.
#define PLINVOR_GL_REQUIRED_FUNCTIONS(X) \
  X(ActiveTexture)                       \
  X(AttachShader)                        \
  X(BeginQuery)                          \
  X(BeginTransformFeedback)              \
  X(BindAttribLocation)                  \
  X(BindBuffer)                          \
  X(BindBufferBase)                      \
  X(BindBufferRange)                     \
  X(BindFramebuffer)                     \
  X(BindRenderbuffer)                    \
  X(BindSampler)                         \
  X(BindTexture)                         \
  X(BindVertexArray)                     \
  X(BlendColor)                          \
  X(BlendEquation)                       \
  X(BlendEquationSeparate)               \
  X(BlendFunc)                           \
  X(BlendFuncSeparate)                   \
  X(BlitFramebuffer)                     \
  X(BufferData)                          \
  X(BufferSubData)                       \
  X(CheckFramebufferStatus)              \
  X(Clear)                               \
  X(ClearBufferfi)                       \
  X(ClearBufferfv)                       \
  X(ClearBufferiv)                       \
  X(ClearBufferuiv)                      \
  X(ClearColor)                          \
  X(ClearStencil)                        \
  X(ClientWaitSync)                      \
  X(ColorMask)                           \
  X(CompileShader)                       \
  X(CompressedTexImage2D)                \
  X(CompressedTexImage3D)                \
  X(CompressedTexSubImage2D)             \
  X(CompressedTexSubImage3D)             \
  X(CopyBufferSubData)                   \
  X(CopyTexImage2D)                      \
  X(CopyTexSubImage2D)                   \
  X(CopyTexSubImage3D)                   \
  X(CreateProgram)                       \
  X(CreateShader)                        \
  X(CullFace)                            \
  X(DeleteBuffers)                       \
  X(DeleteFramebuffers)                  \
  X(DeleteProgram)                       \
  X(DeleteQueries)                       \
  X(DeleteRenderbuffers)                 \
  X(DeleteSamplers)                      \
  X(DeleteShader)                        \
  X(DeleteSync)                          \
  X(DeleteTextures)                      \
  X(DeleteVertexArrays)                  \
  X(DepthFunc)                           \
  X(DepthMask)                           \
  X(DetachShader)                        \
  X(Disable)                             \
  X(DisableVertexAttribArray)            \
  X(DrawArrays)                          \
  X(DrawArraysInstanced)                 \
  X(DrawBuffers)                         \
  X(DrawElements)                        \
  X(DrawElementsInstanced)               \
  X(DrawRangeElements)                   \
  X(Enable)                              \
  X(EnableVertexAttribArray)             \
  X(EndQuery)                            \
  X(EndTransformFeedback)                \
  X(FenceSync)                           \
  X(Finish)                              \
  X(Flush)                               \
  X(FlushMappedBufferRange)              \
  X(FramebufferRenderbuffer)             \
  X(FramebufferTexture2D)                \
  X(FramebufferTextureLayer)             \
  X(FrontFace)                           \
  X(GenBuffers)                          \
  X(GenFramebuffers)                     \
  X(GenQueries)                          \
  X(GenRenderbuffers)                    \
  X(GenSamplers)                         \
  X(GenTextures)                         \
  X(GenVertexArrays)                     \
  X(GenerateMipmap)                      \
  X(GetActiveAttrib)                     \
  X(GetActiveUniform)                    \
  X(GetActiveUniformBlockName)           \
  X(GetActiveUniformBlockiv)             \
  X(GetActiveUniformsiv)                 \
  X(GetAttachedShaders)                  \
  X(GetAttribLocation)                   \
  X(GetBooleanv)                         \
  X(GetBufferParameteri64v)              \
  X(GetBufferParameteriv)                \
  X(GetBufferPointerv)                   \
  X(GetError)                            \
  X(GetFloatv)                           \
  X(GetFragDataLocation)                 \
  X(GetFramebufferAttachmentParameteriv) \
  X(GetInteger64i_v)                     \
  X(GetInteger64v)                       \
  X(GetIntegeri_v)                       \
  X(GetIntegerv)                         \
  X(GetProgramInfoLog)                   \
  X(GetProgramiv)                        \
  X(GetQueryObjectuiv)                   \
  X(GetQueryiv)                          \
  X(GetRenderbufferParameteriv)          \
  X(GetSamplerParameterfv)               \
  X(GetSamplerParameteriv)               \
  X(GetShaderInfoLog)                    \
  X(GetShaderSource)                     \
  X(GetShaderiv)                         \
  X(GetString)                           \
  X(GetStringi)                          \
  X(GetSynciv)                           \
  X(GetTexParameterfv)                   \
  X(GetTexParameteriv)                   \
  X(GetTransformFeedbackVarying)         \
  X(GetUniformBlockIndex)                \
  X(GetUniformIndices)                   \
  X(GetUniformLocation)                  \
  X(GetUniformfv)                        \
  X(GetUniformiv)                        \
  X(GetUniformuiv)                       \
  X(GetVertexAttribIiv)                  \
  X(GetVertexAttribIuiv)                 \
  X(GetVertexAttribPointerv)             \
  X(GetVertexAttribfv)                   \
  X(GetVertexAttribiv)                   \
  X(Hint)                                \
  X(IsBuffer)                            \
  X(IsEnabled)                           \
  X(IsFramebuffer)                       \
  X(IsProgram)                           \
  X(IsQuery)                             \
  X(IsRenderbuffer)                      \
  X(IsSampler)                           \
  X(IsShader)                            \
  X(IsSync)                              \
  X(IsTexture)                           \
  X(IsVertexArray)                       \
  X(LineWidth)                           \
  X(LinkProgram)                         \
  X(MapBufferRange)                      \
  X(PixelStorei)                         \
  X(PolygonOffset)                       \
  X(ReadBuffer)                          \
  X(ReadPixels)                          \
  X(RenderbufferStorage)                 \
  X(RenderbufferStorageMultisample)      \
  X(SampleCoverage)                      \
  X(SamplerParameterf)                   \
  X(SamplerParameterfv)                  \
  X(SamplerParameteri)                   \
  X(SamplerParameteriv)                  \
  X(Scissor)                             \
  X(ShaderSource)                        \
  X(StencilFunc)                         \
  X(StencilFuncSeparate)                 \
  X(StencilMask)                         \
  X(StencilMaskSeparate)                 \
  X(StencilOp)                           \
  X(StencilOpSeparate)                   \
  X(TexImage2D)                          \
  X(TexImage3D)                          \
  X(TexParameterf)                       \
  X(TexParameterfv)                      \
  X(TexParameteri)                       \
  X(TexParameteriv)                      \
  X(TexSubImage2D)                       \
  X(TexSubImage3D)                       \
  X(TransformFeedbackVaryings)           \
  X(Uniform1f)                           \
  X(Uniform1fv)                          \
  X(Uniform1i)                           \
  X(Uniform1iv)                          \
  X(Uniform1ui)                          \
  X(Uniform1uiv)                         \
  X(Uniform2f)                           \
  X(Uniform2fv)                          \
  X(Uniform2i)                           \
  X(Uniform2iv)                          \
  X(Uniform2ui)                          \
  X(Uniform2uiv)                         \
  X(Uniform3f)                           \
  X(Uniform3fv)                          \
  X(Uniform3i)                           \
  X(Uniform3iv)                          \
  X(Uniform3ui)                          \
  X(Uniform3uiv)                         \
  X(Uniform4f)                           \
  X(Uniform4fv)                          \
  X(Uniform4i)                           \
  X(Uniform4iv)                          \
  X(Uniform4ui)                          \
  X(Uniform4uiv)                         \
  X(UniformBlockBinding)                 \
  X(UniformMatrix2fv)                    \
  X(UniformMatrix2x3fv)                  \
  X(UniformMatrix2x4fv)                  \
  X(UniformMatrix3fv)                    \
  X(UniformMatrix3x2fv)                  \
  X(UniformMatrix3x4fv)                  \
  X(UniformMatrix4fv)                    \
  X(UniformMatrix4x2fv)                  \
  X(UniformMatrix4x3fv)                  \
  X(UnmapBuffer)                         \
  X(UseProgram)                          \
  X(ValidateProgram)                     \
  X(VertexAttrib1f)                      \
  X(VertexAttrib1fv)                     \
  X(VertexAttrib2f)                      \
  X(VertexAttrib2fv)                     \
  X(VertexAttrib3f)                      \
  X(VertexAttrib3fv)                     \
  X(VertexAttrib4f)                      \
  X(VertexAttrib4fv)                     \
  X(VertexAttribDivisor)                 \
  X(VertexAttribI4i)                     \
  X(VertexAttribI4iv)                    \
  X(VertexAttribI4ui)                    \
  X(VertexAttribI4uiv)                   \
  X(VertexAttribIPointer)                \
  X(VertexAttribPointer)                 \
  X(Viewport)                            \
  X(WaitSync)

// ES 3.0 entry points that desktop GL 3.3 core may lack; null where the driver has none.
#define PLINVOR_GL_OPTIONAL_FUNCTIONS(X) \
  X(ClearDepthf)                         \
  X(DepthRangef)                         \
  X(GetShaderPrecisionFormat)            \
  X(ReleaseShaderCompiler)               \
  X(ShaderBinary)                        \
  X(GetProgramBinary)                    \
  X(ProgramBinary)                       \
  X(ProgramParameteri)                   \
  X(InvalidateFramebuffer)               \
  X(InvalidateSubFramebuffer)            \
  X(TexStorage2D)                        \
  X(TexStorage3D)                        \
  X(GetInternalformativ)                 \
  X(BindTransformFeedback)               \
  X(DeleteTransformFeedbacks)            \
  X(GenTransformFeedbacks)               \
  X(IsTransformFeedback)                 \
  X(PauseTransformFeedback)              \
  X(ResumeTransformFeedback)

// Holds nothing but pointers and owns nothing, so a copy calls the same driver functions as the
// table it came from. A fresh table is all null and must be loaded before use. Once
// load_gl_functions has returned true, members from the required list are non-null, while those
// from the optional list still need a test before the call, as in `if (gl().InvalidateFramebuffer
// != nullptr)`. After it has returned false the table may be partly filled. Some platforms give
// different addresses for different contexts, so a new context calls for a new load.
struct GlFunctions {
// The entry Clear becomes `decltype(&::glClear) Clear = nullptr;`. The type is taken from the
// prototype in the GLES3 header, so arguments are checked as in a direct call, and a name that
// header does not declare fails to compile. decltype does not evaluate its operand, so glClear is
// never used as a symbol and no GL library is needed at link time. List entries leave off the
// prefix because it is pasted on here: an entry written glClear would look for glglClear.
#define PLINVOR_GL_DECLARE_MEMBER(name) decltype(&::gl##name) name = nullptr;
  // Both lists expand into the same struct, so a name may stand in just one of them; in both, it
  // would declare its member twice and fail to compile. The order within a list does not matter to
  // the loader, which reaches members by name. Moving a name between the lists leaves its type
  // alone and changes only what a failed lookup means: a failed load, or a null member. A new
  // entry inside a list needs the trailing backslash, or the macro ends at that line.
  PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_DECLARE_MEMBER)
  PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_DECLARE_MEMBER)
#undef PLINVOR_GL_DECLARE_MEMBER
};

using GlProcLoader = void* (*)(const char* name);

// Fills `out` through `loader` (SDL_GL_GetProcAddress by default). Returns false when a required
// entry point is missing; their "gl..." names are appended to `missing` if given.
bool load_gl_functions(GlFunctions& out, std::vector<std::string>* missing = nullptr,
                       GlProcLoader loader = nullptr);

// The table of the context made current through Window. Calling it with no context current
// is a programming error (it aborts with a message rather than jumping through null).
const GlFunctions& gl();
// The question to ask where gl() might abort, for instance in cleanup that can run after the
// context has gone. True means only that a non-null table address is installed: it asks neither
// SDL nor the driver, so it does not prove that a context is current on the calling thread or that
// the table was filled completely.
bool has_current_gl_functions();
// Stores the address, not a copy, so the table must outlive its time as the current one; install
// null before destroying it. Null puts gl() back to aborting and has_current_gl_functions() back
// to false. The call neither loads functions nor makes a context current, so do both first and
// install a table only when its load returned true. With several contexts, switch the table along
// with the context, or calls go through addresses looked up for another one. The previous table is
// simply replaced, not restored later.
void set_current_gl_functions(const GlFunctions* functions);

// Drains the GL error queue; returns the first error, or GL_NO_ERROR.
GLenum gl_take_error();
// Human-readable name of a GL error code, e.g. "GL_INVALID_ENUM".
const char* gl_error_name(GLenum error);

}  // namespace engine
