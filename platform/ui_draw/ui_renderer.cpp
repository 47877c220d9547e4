/*
 * Owns the OpenGL objects of the interface and draws one frame of it per Render call. Initialize
 * has to succeed first; until then Render just resets the statistics and rebuilds the layout.
 * Within a frame the batch is built before the atlas is uploaded, since laying out text works on
 * the font atlas, and pictures are uploaded on demand from inside that build through the lookup
 * callback. Vertex, index and atlas storage grow and are never shrunk, so a steady interface soon
 * stops reallocating.
 */
#include "platform/ui_draw/ui_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_pictures.h"
#include "platform/input/focus_navigator.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_textures.h"
#include "platform/ui_draw/ui_shaders.h"

namespace dm {

// Holds the GL names, which keeps GL types out of the header. The destructor calls GL, so the
// renderer must be destroyed while its context is current.
struct UiRenderer::Gl {
  GlProgram Program;
  GLint ScreenUniform = -1;
  GLuint Vao = 0, Vbo = 0, Ibo = 0;
  GLuint Atlas = 0, White = 0;
  int AtlasLayers = 0;
  int AtlasGeneration = -1;
  // The two sizes here record what the buffers can hold, not what the current frame uses.
  std::size_t VboBytes = 0;
  int IndexQuads = 0;
  // The game's own pictures (UiPictures), uploaded once per version.
  struct Uploaded {
    GLuint Texture = 0;
    std::uint32_t Version = 0;
  };
  // The transparent comparator lets Picture search with a string_view without building a
  // std::string. Entries stay until the renderer goes, even if a picture is no longer found.
  std::map<std::string, Uploaded, std::less<>> Pictures;

  ~Gl() {
    for (auto& [name, picture] : Pictures) glDeleteTextures(1, &picture.Texture);
    if (Vao) glDeleteVertexArrays(1, &Vao);
    if (Vbo) glDeleteBuffers(1, &Vbo);
    if (Ibo) glDeleteBuffers(1, &Ibo);
    if (Atlas) glDeleteTextures(1, &Atlas);
    if (White) glDeleteTextures(1, &White);
  }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Gl type to
// delete it.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Initialize(std::string* error) {
  // Built in a local and moved to gl_ once the shaders have compiled, so a failed first call
  // leaves gl_ null and Render draws nothing.
  auto gl = std::make_unique<Gl>();
  const bool embedded = !epoxy_is_desktop_gl();
  if (!gl->Program.Build("interface", UiShaders::Vertex, UiShaders::Fragment, embedded, error)) return false;
  gl->ScreenUniform = gl->Program.Uniform("uScreen");
  // These units must match the ones Render binds: the atlas on 0, the segment's texture on 1.
  gl->Program.BindSampler("uAtlas", 0);
  gl->Program.BindSampler("uTexture", 1);

  glGenVertexArrays(1, &gl->Vao);
  glGenBuffers(1, &gl->Vbo);
  glGenBuffers(1, &gl->Ibo);
  glBindVertexArray(gl->Vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->Vbo);
  // The index buffer binding is stored in the vertex array object, so the array has to be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->Ibo);
  const auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
  };
  // The indices must match the layout locations in UiShaders::Vertex. A change to UiVertex needs
  // the same change here and there.
  attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Position));
  attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Local));
  attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, HalfSize));
  attribute(3, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Shape));
  attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Fill));
  attribute(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Uv));
  attribute(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, Color));
  glBindVertexArray(0);

  // One white pixel, bound for segments without a texture so that uTexture refers to a complete
  // texture.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &gl->White);
  glBindTexture(GL_TEXTURE_2D, gl->White);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete. The atlas and the pictures set their filters for the same reason.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &gl->Atlas);
  gl_ = std::move(gl);

  std::string fontError;
  if (!fonts_.Load(&fontError)) Log::Error("ui", fontError);
  return true;
}

// Needs the renderer's vertex array bound, as it binds the index buffer. The contents depend on
// the quad number alone, so they are rewritten just when capacity grows, by doubling: 3000 quads
// give 1024, 2048, then 4096.
void UiRenderer::EnsureIndices(int quads) {
  if (quads <= gl_->IndexQuads) return;
  int capacity = std::max(1024, gl_->IndexQuads);
  while (capacity < quads) capacity *= 2;
  std::vector<GLuint> indices(static_cast<std::size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    const GLuint base = static_cast<GLuint>(q) * 4;
    // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 6, 7, 4.
    const GLuint quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->Ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  gl_->IndexQuads = capacity;
}

void UiRenderer::UploadAtlas() {
  const auto& pages = fonts_.Pages();
  const int needed = std::max(1, static_cast<int>(pages.size()));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gl_->Atlas);
  // Pages hold one byte per pixel in tightly packed rows, so GL must not assume four-byte row
  // alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Worked out before AtlasLayers changes below. New storage from glTexImage3D discards the old
  // layers, and a new generation also calls for whole pages, not just the dirty rows.
  const bool fresh = needed > gl_->AtlasLayers || gl_->AtlasGeneration != fonts_.Generation();
  if (needed > gl_->AtlasLayers) {
    int layers = std::max(1, gl_->AtlasLayers);
    while (layers < needed) layers *= 2;
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, FontAtlas::PageSize, FontAtlas::PageSize, layers, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->AtlasLayers = layers;
  }
  gl_->AtlasGeneration = fonts_.Generation();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const FontAtlas::Page& page = pages[i];
    const int top = fresh ? 0 : page.DirtyTop;
    const int bottom = fresh ? FontAtlas::PageSize : page.DirtyBottom;
    // DirtyTop is inclusive and DirtyBottom exclusive: 10 and 14 send four rows, equal values
    // none.
    if (bottom <= top) continue;
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, top, static_cast<GLint>(i), FontAtlas::PageSize, bottom - top, 1, GL_RED,
                    GL_UNSIGNED_BYTE, page.Pixels.data() + static_cast<std::size_t>(top) * FontAtlas::PageSize);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Comes after the loop, which still reads the dirty ranges.
  fonts_.MarkUploaded();
}

unsigned UiRenderer::Picture(const UiPictures& pictures, std::string_view name) {
  const UiPictures::Picture* picture = pictures.Find(name);
  if (!picture) return 0;
  auto it = gl_->Pictures.find(name);
  if (it == gl_->Pictures.end()) it = gl_->Pictures.emplace(std::string(name), Gl::Uploaded{}).first;
  Gl::Uploaded& uploaded = it->second;
  // A matching version skips the upload. A changed one reuses the same texture name with new
  // storage, so the picture may change size.
  if (uploaded.Texture && uploaded.Version == picture->Version) return uploaded.Texture;
  if (!uploaded.Texture) glGenTextures(1, &uploaded.Texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, uploaded.Texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Size.x, picture->Size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->Rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glActiveTexture(GL_TEXTURE0);
  uploaded.Version = picture->Version;
  return uploaded.Texture;
}

void UiRenderer::Render(Engine& engine, glm::ivec2 framebufferSize, const FocusNavigator* focus) {
  // Cleared first, so a frame that returns early reports zeros.
  stats_ = {};
  layout_.Build(engine, framebufferSize);
  if (!gl_ || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
  const SceneObject* focused = focus && focus->RingVisible() ? focus->Focused(layout_) : nullptr;
  fonts_.BeginFrame();
  const UiPictures* pictures = engine.Services().Find<UiPictures>();
  const auto lookup = [this, pictures](std::string_view name) -> unsigned {
    // A render texture wins over a picture of the same name.
    if (const unsigned texture = RenderTextures::Find(name)) return texture;
    return pictures ? Picture(*pictures, name) : 0u;
  };
  const UiBatchStats built = BuildUiBatch(layout_, fonts_, focused, lookup, batch_);
  stats_.Texts = built.Texts;
  stats_.Images = built.Images;
  stats_.Quads = batch_.QuadCount();
  if (batch_.Segments().empty()) return;

  // Must follow BuildUiBatch, so that glyphs placed for this frame are in the texture before it is
  // drawn.
  UploadAtlas();
  glBindVertexArray(gl_->Vao);
  EnsureIndices(batch_.QuadCount());
  glBindBuffer(GL_ARRAY_BUFFER, gl_->Vbo);
  const std::size_t bytes = batch_.Vertices().size() * sizeof(UiVertex);
  // At least doubles when it grows: from 100000 bytes, a need for 120000 allocates 200000.
  if (bytes > gl_->VboBytes) gl_->VboBytes = std::max(bytes, gl_->VboBytes * 2);
  // Orphan last frame's storage so the driver need not wait for it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl_->VboBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.Vertices().data());

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that it isn't multiplied by itself: half-transparent over opaque gives
  // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(gl_->Program.Id());
  glUniform2f(gl_->ScreenUniform, static_cast<float>(framebufferSize.x), static_cast<float>(framebufferSize.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gl_->Atlas);
  // Segments are drawn in batch order; with the depth test off, that alone decides what covers
  // what.
  for (const UiSegment& segment : batch_.Segments()) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, segment.Texture ? segment.Texture : gl_->White);
    glDrawElements(GL_TRIANGLES, segment.QuadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(segment.FirstQuad) * 6 * sizeof(GLuint)));
    ++stats_.DrawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  // Blending and depth writes are put back, but depth testing and face culling stay off, so a
  // later pass must enable what it needs.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace dm
