/*
 * Brings up SDL video, a window and a GL 3.3 core context as one unit and takes them down in
 * reverse. create first releases whatever the object held, then starts video, tries window and
 * context together, makes the context current and checks its version. A failure after video has
 * started goes through destroy before returning false. ownsVideo_ remembers whether video was
 * started here, which decides whether destroy shuts it down.
 */
#include "platform/sdl/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace sr::platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: keep the GL driver mapped until exit, so what it leaks is reported
// against its own name (and can be told apart from ours) instead of an unloaded module.
void pinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD finds the driver only if it is already mapped, and RTLD_NODELETE keeps it
        // mapped after its last close.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero keeps the walk going to the next module.
        return 0;
      },
      nullptr);
}
#else
void pinGlDriver() {}
#endif

bool startVideo(bool allowOffscreen, std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // Copied now because the offscreen try replaces SDL's error text, and the message reports both.
  std::string first = SDL_GetError();
  if (allowOffscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    first += "; offscreen: " + std::string(SDL_GetError());
  }
  if (error) *error = "no video: " + first;
  return false;
}
}  // namespace

bool GlContext::create(const GlContextOptions& o, std::string* error) {
  destroy();
  // Asked before startVideo, after which the answer would be yes either way.
  const bool hadVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!startVideo(o.allowOffscreen, error)) return false;
  ownsVideo_ = !hadVideo;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // With msaa 4 this tries 4 and then 0, so a refused multisample format falls back to a plain
  // one. With 0 or 1 the first try is already plain and the loop ends there.
  for (int samples : {o.msaa, 0}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    window_ = SDL_CreateWindow(o.title, o.hasPosition ? o.x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                               o.hasPosition ? o.y : static_cast<int>(SDL_WINDOWPOS_CENTERED), o.width, o.height, flags);
    if (window_) gl_ = SDL_GL_CreateContext(window_);
    if (window_ && gl_) {
      samples_ = samples > 1 ? samples : 0;
      break;
    }
    // SDL fixes the pixel format when it creates the window, so the next sample count needs a new
    // one.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (samples <= 1) break;
  }
  if (!gl_) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    destroy();
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  pinGlDriver();
  // Frame pacing is ours, not the display's.
  SDL_GL_SetSwapInterval(0);
  // epoxy asks the current context for its version, so this must follow SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3";
    destroy();
    return false;
  }
  return true;
}

void GlContext::destroy() {
  // The context goes before its window and the window before video. Clearing each member makes a
  // second call harmless, such as the destructor's after a failed create.
  if (gl_) SDL_GL_DeleteContext(gl_);
  gl_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

void GlContext::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GlContext::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

std::string GlContext::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string GlContext::glRenderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace sr::platform
