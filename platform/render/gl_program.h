#pragma once
// A linked GL program from GLSL written once for both desktop GL 3.3 core and GLES 3.0: the
// sources carry no #version line; the prefix for the running context is put in front.
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace dm {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // The #version and precision lines for the current context (desktop or ES).
  static std::string Prefix(bool embedded);

  // false with the compiler's or linker's log in *error (prefixed with `name`).
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             bool embedded, std::string* error);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  // Binds the named uniform block to a binding point; absent blocks are ignored.
  void BindBlock(const char* name, GLuint binding) const;
  // Points a sampler uniform at a texture unit.
  void BindSampler(const char* name, GLint unit) const;

 private:
  GLuint program_ = 0;
};

}  // namespace dm
