// "Vehicle_0", a pickup truck, and "Vehicle_1", an armoured van, built facing +Z. In the
// level the vehicle drives away from the zombies with the player on its bed, looking back.
#include <string>

#include "content/common/Build.h"
#include "game/armoury/Vehicle.h"

namespace sr::content {

namespace {

eng::MeshPtr WheelMesh() {
  eng::MeshBuilder b("Wheel");
  b.color(0x1E1C24).at({0, 0, 0}, {0, 0, 90}).cylinder(0.55f, 0.45f, 12);
  b.color(0xB8B8C0).at({0.23f, 0, 0}, {0, 0, 90}).cylinder(0.28f, 0.02f, 8);
  for (int i = 0; i < 4; ++i) b.color(0x6A6A74).at({0.24f, 0, 0}, {static_cast<float>(i) * 45.0f, 0, 90}).box({0.03f, 0.5f, 0.06f});
  return b.build();
}

eng::MeshPtr TruckBody() {
  eng::MeshBuilder b("Truck");
  const uint32_t paint = 0x3E7AB0;
  b.color(paint).at({0, 0.95f, 1.6f}).bevelBox({2.3f, 1.0f, 2.0f}, 0.18f);       // hood
  b.color(paint).at({0, 1.75f, 0.4f}).bevelBox({2.2f, 1.3f, 1.6f}, 0.18f);       // cab
  b.color(0x9AC8E0).at({0, 1.9f, 1.22f}, {-12, 0, 0}).box({1.9f, 0.7f, 0.05f});  // windscreen
  b.color(0x2A4A6A).at({0, 0.85f, -1.7f}).box({2.3f, 0.5f, 3.0f});              // bed floor
  for (float s : {-1.0f, 1.0f}) b.color(paint).at({s * 1.1f, 1.25f, -1.7f}).box({0.12f, 0.5f, 3.0f});
  b.color(paint).at({0, 1.25f, -3.15f}).box({2.3f, 0.5f, 0.12f});
  b.color(0xD8D8E0).at({0, 0.7f, 2.65f}).bevelBox({2.3f, 0.3f, 0.2f}, 0.06f);   // bumper
  b.color(0xFFE8A0).at({0.75f, 1.05f, 2.62f}).box({0.4f, 0.2f, 0.05f});
  b.color(0xFFE8A0).at({-0.75f, 1.05f, 2.62f}).box({0.4f, 0.2f, 0.05f});
  b.color(0x5A5A64).at({0, 2.5f, 0.4f}).box({1.6f, 0.12f, 0.4f});  // roof bar
  for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) b.color(0xFFD060).at({x, 2.6f, 0.5f}).box({0.25f, 0.15f, 0.1f});
  return b.build();
}

eng::MeshPtr VanBody() {
  eng::MeshBuilder b("Van");
  const uint32_t paint = 0x5A6A3A;
  b.color(paint).at({0, 1.5f, 0}).bevelBox({2.5f, 2.0f, 5.4f}, 0.25f);
  b.color(0x3A4426).at({0, 0.6f, 0}).box({2.6f, 0.3f, 5.5f});
  b.color(0x9AC8E0).at({0, 2.0f, 2.66f}, {-8, 0, 0}).box({2.0f, 0.6f, 0.05f});
  for (float s : {-1.0f, 1.0f}) {
    b.color(0x2A2A30).at({s * 1.27f, 1.9f, 0.5f}).box({0.05f, 0.35f, 2.6f});
    b.color(0x8A8A6A).at({s * 1.3f, 1.2f, -0.5f}).box({0.06f, 0.6f, 3.6f});
  }
  b.color(0xC0C0A8).at({0, 0.75f, 2.8f}).bevelBox({2.6f, 0.4f, 0.3f}, 0.06f);
  b.color(0x3A3A30).at({0, 2.75f, -0.8f}).cylinder(0.4f, 0.35f, 8);
  b.color(0x2A2A30).at({0, 2.85f, -0.3f}, {90, 0, 0}).cylinder(0.08f, 1.0f, 6);
  return b.build();
}

eng::Object* BuildVehicle(eng::World& w, int id) {
  static eng::MeshPtr wheel = WheelMesh();
  static eng::MeshPtr bodies[2] = {TruckBody(), VanBody()};
  // Raised so the wheels stand on the road from the vehicle's rest height.
  eng::Object* root = Node(w, "Vehicle_" + std::to_string(id), nullptr, {0, 0.709f, 0});
  auto* base = root->add<VehicleBase>();
  MeshNode(w, "body", root, bodies[id], SharedVertexLit());
  const float xs[2] = {-1.15f, 1.15f};
  const float zs[2] = {id == 0 ? 1.6f : 1.8f, id == 0 ? -1.9f : -1.8f};
  for (float x : xs)
    for (float z : zs) {
      eng::Object* wh = MeshNode(w, "wheel", root, wheel, SharedVertexLit(), {x, 0.55f, z});
      base->wheels.emplace_back(wh->add<Wheel>());
    }
  return root;
}

}  // namespace

void RegisterVehicleTemplates() {
  for (int id = 0; id < 2; ++id) eng::registerTemplate("Vehicle_" + std::to_string(id), [id](eng::World& w) { return BuildVehicle(w, id); });
}

}  // namespace sr::content
