/*
 * Builds shader programs and turns GL error codes into text. program compiles both stages through
 * compile, links them and hands the result to the caller to delete. A failure deletes whatever was
 * made so far, writes the driver's message if log is not null and returns 0. The calls need a
 * current GL context.
 */
#include "platform/sdl/GlUtil.h"

#include <vector>

namespace sr::platform::gl {

namespace {
GLuint compile(GLenum type, const char* src, std::string* log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the closing zero. It can be 0 when there is no message, and the
    // single zeroed byte then reads as an empty string.
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    if (log) *log = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint program(const char* vs, const char* fs, std::string* log) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, log);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, log);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL puts off deleting an attached shader, so both live on until p is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    if (log) *log = std::string("link: ") + buf.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Gives -1 for a name that is not an active uniform.
GLint uniform(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

std::string error() {
  const GLenum e = glGetError();
  switch (e) {
    case GL_NO_ERROR: return {};
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "GL error " + std::to_string(e);
  }
}

}  // namespace sr::platform::gl
