#pragma once
// Offscreen framebuffers: the frame the cameras draw into (multisampled when anti-aliasing is
// on, resolved into the window by a blit), the colour textures of render-to-texture cameras,
// and the sun's depth map.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace dm {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Renderbuffers with `samples` samples (0: single-sampled). Reallocates only on a change.
  bool EnsureRenderbuffers(glm::ivec2 size, int samples);
  // A single-sampled colour texture (its name stays the same across resizes) and depth.
  bool EnsureTexture(glm::ivec2 size);

  GLuint Framebuffer() const { return framebuffer_; }
  GLuint ColorTexture() const { return colorTexture_; }
  glm::ivec2 Size() const { return size_; }
  int Samples() const { return samples_; }

  // Copies (resolving samples) the colour into the default framebuffer's full area.
  void ResolveToDefault(glm::ivec2 windowSize) const;

 private:
  void Release();
  bool Complete();

  GLuint framebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint colorTexture_ = 0;
  GLuint depthBuffer_ = 0;
  glm::ivec2 size_{0};
  int samples_ = -1;
};

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // The map compares with bilinear filtering (the hardware blends 2x2 comparisons), so even
  // hard shadows have clean edges instead of texel stairs.
  bool Ensure(int size);
  void Release();

  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return texture_; }
  int Size() const { return size_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  int size_ = 0;
};

}  // namespace dm
