#pragma once
// Small OpenGL helpers over libepoxy.
#include <epoxy/gl.h>

#include <string>

namespace sr::platform::gl {

// Compiles and links a program; on failure returns 0 and fills log.
GLuint program(const char* vertexSrc, const char* fragmentSrc, std::string* log);
GLint uniform(GLuint program, const char* name);
// The first GL error since the last call, as text, or empty.
std::string error();

}  // namespace sr::platform::gl
