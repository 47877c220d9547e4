#include "platform/render/render_environment.h"

namespace dm {

RenderEnvironment& RenderEnvironment::Current() {
  static RenderEnvironment environment;
  return environment;
}

}  // namespace dm
