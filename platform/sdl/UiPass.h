#pragma once
// Draws the game's UI (engine/ui) over the 3D view: every active canvas back to front, and in
// each the graphics in hierarchy order (first sibling behind). Overlay canvases are in screen
// pixels already; panel canvases are projected through their camera, and 3D models on them are
// drawn with depth where they come in the hierarchy.
#include <string_view>
#include <vector>

#include "platform/sdl/Font.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/UiRenderer.h"

namespace eng {
class World;
class Object;
class Canvas;
class Image;
class Text;
}  // namespace eng

namespace sr::platform {

// A named sprite drawn as one of our shapes; null for names that are not shapes.
const IconShape* shapeForSprite(std::string_view sprite);

class UiPass {
 public:
  UiPass();
  // The 3D pass leaves canvases (and what is under them) to this pass.
  static bool isCanvas(const eng::Object& o);

  void draw(eng::World& world, Renderer& renderer, UiRenderer& ui, const Viewport& vp);
  int graphicsDrawn() const { return drawn_; }

 private:
  void walk(eng::Object& o, bool inModel);
  void image(const eng::Image& img, const UiXform& xf);
  void label(const eng::Text& txt, const UiXform& xf);
  UiXform transformOf(const eng::Object& o) const;

  eng::World* world_ = nullptr;
  Renderer* renderer_ = nullptr;
  UiRenderer* ui_ = nullptr;
  const eng::Canvas* canvas_ = nullptr;
  glm::mat4 panelViewProj_{1};
  eng::vec2 screen_{1};
  Viewport vp_;
  int drawn_ = 0;
  std::vector<RunView> runs_;
};

}  // namespace sr::platform
