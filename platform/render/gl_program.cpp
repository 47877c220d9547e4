/*
 * Compiles a vertex and a fragment shader behind a common prefix, links them and owns the
 * resulting GL program. Build runs both sources through Compile and replaces the held program only
 * once the link has succeeded, so a failed rebuild leaves the previous one usable. Block bindings
 * and sampler units are stored in the program itself, so they are set after a successful Build and
 * again after each rebuild.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <vector>

namespace dm {
namespace {

// On success the caller owns the shader and *log is untouched; on failure the result is 0 and
// *log, which must not be null, holds the message.
GLuint Compile(GLenum type, const std::string& source, std::string* log) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so a reported length of 0 still yields a valid empty string.
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, buffer.data());
  *log = buffer.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

// GLSL wants #version ahead of any other code, hence a prefix. ES fragment shaders have no default
// precision for float or sampler2DShadow.
std::string GlProgram::Prefix(bool embedded) {
  if (embedded)
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      bool embedded, std::string* error) {
  const std::string prefix = Prefix(embedded);
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexSource), &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentSource), &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps attached shaders alive until the program goes, so flagging them here covers both link
  // outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, buffer.data());
    glDeleteProgram(program);
    if (error) *error = std::string(name) + " link: " + buffer.data();
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

void GlProgram::BindBlock(const char* name, GLuint binding) const {
  const GLuint index = glGetUniformBlockIndex(program_, name);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(program_, index, binding);
}

void GlProgram::BindSampler(const char* name, GLint unit) const {
  const GLint location = glGetUniformLocation(program_, name);
  if (location < 0) return;
  // glUniform1i writes to the program in use; this one stays current afterwards.
  glUseProgram(program_);
  glUniform1i(location, unit);
}

}  // namespace dm
