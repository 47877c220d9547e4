#pragma once
// Which GL the window asks for: desktop OpenGL 3.3 core, or OpenGL ES 3.0 as phones have. The
// renderer draws the same on both; it asks the context which one it got, not this.
#include <cstdlib>
#include <string_view>

namespace dm {

enum class GlContextKind { Desktop, Embedded };

// Phones have only ES; a desktop has both and starts on desktop GL unless asked.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
inline constexpr GlContextKind kDefaultGlContext = GlContextKind::Embedded;
#else
inline constexpr GlContextKind kDefaultGlContext = GlContextKind::Desktop;
#endif

// The kind to open: ES when asked (--gles) or when DM_GL_CONTEXT=es is in the environment, so
// that a test run can put every window of every test on ES without each test knowing;
// DM_GL_CONTEXT=desktop asks for desktop GL where that is not the default.
inline GlContextKind ChooseGlContext(bool esRequested) {
  if (esRequested) return GlContextKind::Embedded;
  const char* variable = std::getenv("DM_GL_CONTEXT");
  const std::string_view value = variable ? variable : "";
  if (value == "es") return GlContextKind::Embedded;
  if (value == "desktop") return GlContextKind::Desktop;
  return kDefaultGlContext;
}

}  // namespace dm
