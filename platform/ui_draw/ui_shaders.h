#pragma once
// GLSL of the interface drawer, without a #version line (GlProgram adds the one the running
// context needs).
namespace dm::UiShaders {

extern const char* const Vertex;
extern const char* const Fragment;

}  // namespace dm::UiShaders
