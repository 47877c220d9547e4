/*
 * Opens an SDL window with a GL context of the wanted kind and falls back from desktop GL to
 * OpenGL ES when that fails. Open calls OpenAs once or twice; OpenAs sets the context attributes,
 * creates the window, then the context, and makes it current. A failed attempt leaves neither
 * window nor context behind, so the next one starts afresh. The size and fullscreen methods work
 * on the window that a successful Open left.
 */
#include "platform/window/sdl_window.h"

#include <epoxy/gl.h>

#include "platform/engine/log.h"

namespace dm {
namespace {

const char* ContextName(GlContextKind kind) {
  return kind == GlContextKind::Embedded ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// Has to run before the window is created, since SDL reads these attributes then. They persist
// between attempts, so both branches set the same ones: after a failed desktop attempt, the ES
// branch has to clear the forward-compatible flag.
void AskForContext(GlContextKind kind) {
  if (kind == GlContextKind::Embedded) {
    // Through EGL where the windowing system has it: that is the path a phone's driver takes.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  } else {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

// Success is told by the return value, not by the text: when the ES fallback works, *error still
// holds the desktop failure. If both attempts fail, it holds both reasons. The pointer must not be
// null.
bool SdlWindow::Open(const std::string& title, int width, int height, bool fullscreen, GlContextKind kind,
                     std::string* error) {
  if (OpenAs(title, width, height, fullscreen, kind, error)) return true;
  // Where only ES exists (a phone-class driver, a desktop without desktop GL), ES it is.
  if (kind == GlContextKind::Desktop) {
    std::string esError;
    if (OpenAs(title, width, height, fullscreen, GlContextKind::Embedded, &esError)) {
      Log::Info("window", *error + "; drawing through OpenGL ES 3.0 instead");
      return true;
    }
    *error += "; nor " + esError;
  }
  return false;
}

bool SdlWindow::OpenAs(const std::string& title, int width, int height, bool fullscreen, GlContextKind kind,
                       std::string* error) {
  AskForContext(kind);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws into its own (multisampled) framebuffers and resolves into this one.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  // With high DPI allowed, the drawable can have more pixels than the window has units, which is
  // why the two sizes are asked separately.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 200);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = std::string("cannot create an ") + ContextName(kind) + " context: " + SDL_GetError();
    // The window is closed again so that a retry can create its own with other attributes. The
    // message is built first, before further SDL calls can change SDL's error text.
    Close();
    return false;
  }
  kind_ = kind;
  // The glGetString calls below need a current context.
  SDL_GL_MakeCurrent(window_, context_);
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  Log::Info("window", "GL: " + text(GL_VERSION) + " | " + text(GL_RENDERER));
  // Late frames tear rather than stall a whole refresh when the driver allows it.
  const bool vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // Reached without vsync only when both adaptive (-1) and plain (1) intervals were refused; the
  // window still counts as opened.
  if (!vsync) Log::Info("window", "no vsync; frames are paced by the host");
  return true;
}

// The context goes before the window it was made for. Nulling both makes a repeated call harmless,
// such as the destructor's after a failed attempt.
void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void SdlWindow::ToggleFullscreen() {
  // A flag of 0 returns to windowed mode.
  SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

// Drawable pixels per window unit on each axis: a 1280x720 window with a 2560x1440 drawable gives
// 2, 2. A window without area gives 1, 1 instead of dividing by zero.
glm::vec2 SdlWindow::PixelRatio() const {
  const glm::ivec2 window = WindowSize();
  if (window.x <= 0 || window.y <= 0) return glm::vec2(1.0f);
  return glm::vec2(DrawableSize()) / glm::vec2(window);
}

}  // namespace dm
