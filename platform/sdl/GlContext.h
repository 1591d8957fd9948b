#pragma once
// An SDL window with an OpenGL 3.3 core context. For tests and tools it can fall back to
// SDL's offscreen (EGL) driver when no display can be opened.
#include <string>

struct SDL_Window;

namespace sr::platform {

struct GlContextOptions {
  const char* title = "Street Rescue";
  int width = 540;
  int height = 1170;
  bool fullscreen = false;
  bool hidden = false;
  bool hasPosition = false;  // else centred
  int x = 0, y = 0;
  int msaa = 0;
  // Try SDL's offscreen driver when the normal one cannot start (no X server).
  bool allowOffscreen = false;
};

class GlContext {
 public:
  GlContext() = default;
  ~GlContext() { destroy(); }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool create(const GlContextOptions& o, std::string* error);
  void destroy();
  SDL_Window* window() const { return window_; }
  void swap();
  void windowSize(int& w, int& h) const;
  void drawableSize(int& w, int& h) const;
  // "x11", "offscreen", ...
  std::string driver() const;
  // The GL renderer string ("llvmpipe ...").
  std::string glRenderer() const;
  int samples() const { return samples_; }

 private:
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  int samples_ = 0;
  bool ownsVideo_ = false;
};

}  // namespace sr::platform
