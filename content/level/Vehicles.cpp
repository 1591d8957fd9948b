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

// The second vehicle: a sand-coloured armoured van with olive plates, a bull bar, a roof
// hatch with a mounted gun and barred windows; longer and taller than the truck.
eng::MeshPtr VanBody() {
  eng::MeshBuilder b("Van");
  const uint32_t sand = 0xC9A46A, olive = 0x5A6A3A, dark = 0x2A2A30, glass = 0xA8D8E8;
  b.color(sand).at({0, 1.45f, -0.2f}).bevelBox({2.45f, 1.7f, 4.6f}, 0.22f);       // body
  b.color(sand).at({0, 1.15f, 2.35f}).bevelBox({2.35f, 1.1f, 1.1f}, 0.2f);        // nose
  b.color(olive).at({0, 0.62f, 0.1f}).box({2.55f, 0.28f, 5.3f});                   // skirt
  b.color(glass).at({0, 1.95f, 2.16f}, {-18, 0, 0}).box({2.0f, 0.55f, 0.05f});     // windscreen
  for (float x : {-0.6f, 0.0f, 0.6f}) b.color(dark).at({x, 1.95f, 2.2f}, {-18, 0, 0}).box({0.06f, 0.6f, 0.06f});
  for (float s : {-1.0f, 1.0f}) {
    b.color(olive).at({s * 1.24f, 1.35f, -0.3f}).box({0.06f, 0.75f, 3.6f});        // side plate
    b.color(glass).at({s * 1.25f, 1.95f, 0.9f}).box({0.04f, 0.4f, 0.8f});          // side window
    b.color(dark).at({s * 1.27f, 1.95f, 0.9f}).box({0.04f, 0.06f, 0.85f});
    b.color(0xE8C547).at({s * 1.26f, 1.08f, -0.3f}).box({0.04f, 0.08f, 3.6f});     // stripe
    b.color(0xFFE8A0).at({s * 0.8f, 1.2f, 2.92f}).box({0.35f, 0.18f, 0.05f});      // headlight
  }
  b.color(dark).at({0, 0.85f, 3.05f}).box({2.3f, 0.12f, 0.12f});                   // bull bar
  for (float x : {-0.9f, -0.3f, 0.3f, 0.9f}) b.color(dark).at({x, 1.05f, 3.02f}).box({0.08f, 0.5f, 0.08f});
  b.color(olive).at({0, 1.7f, -2.52f}).box({1.4f, 1.0f, 0.06f});                   // back door
  b.color(dark).at({0, 1.6f, -2.62f}, {90, 0, 0}).cylinder(0.45f, 0.2f, 10);       // spare wheel
  b.color(olive).at({0, 2.42f, -0.6f}).cylinder(0.5f, 0.3f, 10);                   // hatch
  b.color(dark).at({0, 2.7f, -0.3f}).box({0.3f, 0.2f, 0.5f});                      // gun mount
  b.color(dark).at({0, 2.72f, 0.4f}, {90, 0, 0}).cylinder(0.07f, 1.2f, 6);         // barrel
  for (float x : {-0.7f, 0.7f}) b.color(0xFF5A3A).at({x, 2.34f, 1.2f}).box({0.25f, 0.1f, 0.15f});  // roof lamps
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
