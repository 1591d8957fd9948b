/*
 * Creates scene nodes with a local pose, optionally with a mesh renderer, and the materials they
 * are drawn with; MeshNode builds on Node, and Unlit on Tinted.
 */
#include "content/common/Build.h"

namespace sr::content {

eng::Object* Node(eng::World& w, const std::string& name, eng::Object* parent, const eng::vec3& pos,
                  const eng::vec3& rot, const eng::vec3& scale) {
  eng::Object* o = w.create(name, parent);
  o->setLocalPosition(pos);
  o->setLocalEulerAngles(rot);
  o->setLocalScale(scale);
  return o;
}

eng::Object* MeshNode(eng::World& w, const std::string& name, eng::Object* parent, eng::MeshPtr mesh,
                      eng::MaterialPtr mat, const eng::vec3& pos, const eng::vec3& rot, const eng::vec3& scale) {
  eng::Object* o = Node(w, name, parent, pos, rot, scale);
  o->add<eng::MeshRenderer>(std::move(mesh), std::move(mat));
  return o;
}

eng::MaterialPtr VertexLit(const std::string& name) { return eng::makeMaterial(name, eng::vec4(1)); }

eng::MaterialPtr Tinted(const std::string& name, uint32_t hex, float alpha) {
  auto m = eng::makeMaterial(name, eng::rgb(hex, alpha));
  // Only an alpha below 1 switches to transparent blending; Unlit inherits this choice.
  if (alpha < 1) m->blend = eng::BlendMode::Transparent;
  return m;
}

eng::MaterialPtr Unlit(const std::string& name, uint32_t hex, float alpha) {
  auto m = Tinted(name, hex, alpha);
  m->unlit = true;
  return m;
}

eng::MaterialPtr SharedVertexLit() {
  // Created on the first call and returned to every later caller, so changing it changes
  // everything drawn with it.
  static eng::MaterialPtr m = VertexLit("vertexLit");
  return m;
}

}  // namespace sr::content
