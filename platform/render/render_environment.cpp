#include "platform/render/render_environment.h"

namespace dm {

RenderEnvironment& RenderEnvironment::Current() {
  static thread_local RenderEnvironment environment;
  return environment;
}

}  // namespace dm
