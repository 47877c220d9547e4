/*
 * Allocates the GL objects behind offscreen drawing and replaces their storage when the requested
 * size or sample count changes. Callers run an Ensure method before drawing; it returns early if
 * what it holds still fits, otherwise it builds storage, attaches it and has CheckComplete judge
 * the result. A failed check releases everything, so the next Ensure starts from nothing. An
 * Ensure that builds leaves the default framebuffer bound, so callers bind Framebuffer()
 * themselves afterwards.
 */
#include "platform/render/render_target.h"

#include <string>

#include "platform/engine/log.h"

namespace dm {
namespace {

// Checks the bound framebuffer, then unbinds it; an incomplete one is logged as `what`.
bool CheckComplete(const char* what) {
  // The status must be read before the unbind, since GL reports on whichever framebuffer is bound.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  Log::Error("render", std::string(what) + " incomplete (status " + std::to_string(status) + ")");
  return false;
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = colorTexture_ = depthBuffer_ = 0;
  size_ = glm::ivec2(0);
  samples_ = -1;
}

bool RenderTarget::Complete() {
  if (CheckComplete("offscreen framebuffer")) return true;
  Release();
  return false;
}

bool RenderTarget::EnsureRenderbuffers(glm::ivec2 size, int samples) {
  // A 0 by 720 request becomes 1 by 720; clamping comes before the comparison because size_ holds
  // clamped values.
  size = glm::max(size, glm::ivec2(1));
  // colorBuffer_ is tested too, so a target last built by EnsureTexture is not mistaken for a
  // match.
  if (framebuffer_ && colorBuffer_ && size == size_ && samples == samples_) return true;
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  // Depth takes the same sample count as colour; a mismatch would make the framebuffer incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  // Recorded before Complete, whose Release on failure resets both fields.
  size_ = size;
  samples_ = samples;
  return Complete();
}

bool RenderTarget::EnsureTexture(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (framebuffer_ && colorTexture_ && size == size_) return true;
  // Resizing gives new storage to the existing name, so a name already registered with
  // RenderTextures stays valid.
  if (!colorTexture_) glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!depthBuffer_) glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  size_ = size;
  samples_ = 0;
  return Complete();
}

void RenderTarget::ResolveToDefault(glm::ivec2 windowSize) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // GL requires equal rectangles when the source is multisampled, so windowSize must then match
  // size_; a single-sampled source may be scaled.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  size_ = 0;
}

bool ShadowMap::Ensure(int size) {
  if (texture_ && size == size_) return true;
  // Unlike EnsureTexture, a new size goes through a full release, so read Texture() again after
  // each Ensure.
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes where the reference depth is at most the stored one, that is, where nothing
  // nearer the light covers the point.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // With no colour attachment, the draw and read buffers are switched off; desktop GL may
  // otherwise report the framebuffer incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (!CheckComplete("shadow map framebuffer")) {
    Release();
    return false;
  }
  size_ = size;
  return true;
}

}  // namespace dm
