/*
 * Fills a world with a street scene and a HUD, and gives the moving parts small components that
 * animate them from the frame's dt. buildStreet draws its layout choices from one seeded
 * generator, which passes through the chunk meshes before the figures and fragments, so one added
 * or removed draw changes what is laid out after it. Materials meet mesh slots by position, which
 * ties the mesh functions to the material lists in buildStreet. The builders hand object
 * references to DemoWalker and DemoHud, whose update poses those objects; DemoDebris and
 * DemoRepeat act on their own object.
 */
#include "platform/sdl/demo/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sr::demo {

using eng::MaterialPtr;
using eng::MeshBuilder;
using eng::MeshPtr;
using eng::Object;
using eng::rgb;
using eng::vec2;
using eng::vec3;
using eng::vec4;

namespace {

// The street's dusk palette (docs/art.md).
namespace pal {
constexpr uint32_t fog = 0xF9A38A, asphalt = 0x4A4350, line = 0xF2E6C9, sidewalk = 0xB8A08E, kerb = 0x8E7C74;
constexpr uint32_t terracotta = 0xD9826A, ochre = 0xC7A26B, mauve = 0x8F6F8C, slate = 0x6C8A9E, trim = 0x5B4A57;
constexpr uint32_t glow = 0xFFD27A, metal = 0x3E3A48;
constexpr uint32_t skin = 0x8DB36B, skin2 = 0xA3C27A, hair = 0x3B2F2F, eye = 0xFF4D3D;
constexpr uint32_t shirt0 = 0x7C5CA8, shirt1 = 0x4F86A6, shirt2 = 0xB5544B, pants0 = 0x4B4A63, pants1 = 0x6B5A45;
constexpr uint32_t truck = 0xE8C547, tyre = 0x2B2B30, glass = 0xA8D8E8, goo = 0x7BC043;
}  // namespace pal

// A figure that shambles towards the camera and starts again at the back.
class DemoWalker : public eng::ComponentT<DemoWalker> {
 public:
  static constexpr const char* kTypeName = "DemoWalker";
  // phase is in radians and advances with speed, so a faster walker also steps faster: at 1.2 it
  // gains 5.04 a second, about 0.8 of a full stride cycle.
  float speed = 1.2f, phase = 0;
  // Joints posed by update; a null one is skipped.
  eng::Ref<Object> thighL, thighR, shinL, shinR, armL, armR, torso;
  void update(float dt) override {
    Object* o = object();
    phase += dt * speed * 4.2f;
    vec3 p = o->localPosition();
    // Moves along the parent's z, not the way the figure faces, so the random yaw from buildStreet
    // does not bend its path.
    p.z -= speed * dt;
    // Adding the distance, rather than setting a fixed z, keeps the overshoot: 0.98 becomes 42.98.
    // The 42 must match the depth over which buildStreet spreads the figures.
    if (p.z < 1.0f) p.z += 42.0f;
    o->setLocalPosition(p);
    const float s = std::sin(phase), c = std::cos(phase);
    if (thighL) thighL->setLocalEulerAngles(vec3(28 * s, 0, 0));
    if (thighR) thighR->setLocalEulerAngles(vec3(-28 * s, 0, 0));
    // The clamp lets a knee bend one way only. The left shin bends while the cosine is negative,
    // as its thigh swings from 28 to -28, and the right shin in the other half: at phase pi they
    // stand at 35 and 0.
    if (shinL) shinL->setLocalEulerAngles(vec3(std::max(0.0f, -35 * c), 0, 0));
    if (shinR) shinR->setLocalEulerAngles(vec3(std::max(0.0f, 35 * c), 0, 0));
    if (armL) armL->setLocalEulerAngles(vec3(-80 + 8 * c, 0, 6));
    if (armR) armR->setLocalEulerAngles(vec3(-75 - 8 * c, 0, -6));
    // The lean also carries the head and arms, which are children of the torso; the legs hang from
    // the pelvis and are not affected.
    if (torso) torso->setLocalEulerAngles(vec3(8, 0, 5 * s));
  }
};

// A chunk of a burst: flies, spins, lands and is thrown again from a new place.
class DemoDebris : public eng::ComponentT<DemoDebris> {
 public:
  static constexpr const char* kTypeName = "DemoDebris";
  vec3 velocity{0}, spin{0};
  // Seconds left at rest. Above zero, update only counts down; otherwise the piece is in flight.
  float wait = 0;
  // Seeds the next throw and goes up by one with each, so successive throws differ.
  uint64_t seed = 1;
  void update(float dt) override {
    Object* o = object();
    if (wait > 0) {
      wait -= dt;
      // relaunch replaces position, velocity and spin, so what the last landing left in them does
      // not matter. Flight begins with the next update.
      if (wait <= 0) relaunch();
      return;
    }
    velocity.y -= 14.0f * dt;
    vec3 p = o->localPosition() + velocity * dt;
    // A landing halves the sideways speed and returns 0.3 of the fall. Hitting at -5 rebounds at
    // 1.5; the next landing, at about -1.5, leaves 0.45, which is under the 0.5 limit, so the
    // piece rests.
    if (p.y < 0.06f) {
      p.y = 0.06f;
      velocity *= vec3(0.5f, -0.3f, 0.5f);
      if (std::abs(velocity.y) < 0.5f) wait = 0.6f;
    }
    o->setLocalPosition(p);
    o->setLocalEulerAngles(o->localEulerAngles() + spin * dt);
  }
  // Throws the piece upwards from a spot over the road, with x within 3.3 of the middle and z from
  // 5.7 to 26.3. The component must already be on an object; wait is left to the caller.
  void relaunch() {
    eng::Random r(seed++);
    const vec3 origin(r.range(-3.0f, 3.0f), 1.2f, r.range(6.0f, 26.0f));
    object()->setLocalPosition(origin + vec3(r.range(-0.3f, 0.3f), r.range(0.0f, 0.6f), r.range(-0.3f, 0.3f)));
    velocity = vec3(r.range(-3.0f, 3.0f), r.range(3.0f, 7.0f), r.range(-3.0f, 3.0f));
    spin = vec3(r.range(-400.0f, 400.0f), r.range(-400.0f, 400.0f), r.range(-400.0f, 400.0f));
  }
};

// Replays a particle effect every few seconds.
class DemoRepeat : public eng::ComponentT<DemoRepeat> {
 public:
  static constexpr const char* kTypeName = "DemoRepeat";
  // Both in seconds. every must be above zero, or the effect would restart at each update.
  float every = 2.5f, t = 0;
  void update(float dt) override {
    t += dt;
    if (t >= every) {
      // Subtracting keeps the remainder, so the rhythm does not drift with frame length: reaching
      // 2.51 leaves 0.01.
      t -= every;
      if (auto* ps = object()->get<eng::ParticleSystem>()) ps->play();
    }
  }
};

// pos is in the parent's space and becomes the joint about which the piece turns. mats must follow
// the slot order of mesh.
Object* part(eng::World& w, const char* name, Object* parent, const MeshPtr& mesh, std::vector<MaterialPtr> mats,
             const vec3& pos) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(pos);
  o->add<eng::MeshRenderer>(mesh, std::move(mats));
  return o;
}

// A box with its four upright edges cut: the bevelled look for far fewer triangles than a
// box bevelled on every edge.
void chamfered(MeshBuilder& b, const vec3& centre, const vec3& size, float cut) {
  // Half extents; the cut must stay below both or the corners cross. The torso, 0.52 by 0.3 with a
  // cut of 0.07, gets a front edge from x -0.19 to 0.19 and sides from z -0.08 to 0.08.
  const float x = size.x * 0.5f, z = size.z * 0.5f, c = cut;
  // One turn around the shape, two points to a corner; the y of a point carries the box's z.
  const vec2 outline[8] = {{-x + c, -z}, {x - c, -z}, {x, -z + c}, {x, z - c},
                           {x - c, z},   {-x + c, z}, {-x, z - c}, {-x, -z + c}};
  // The outline is drawn in x-y and extruded along z; turned so it stands upright.
  b.at(centre, vec3(90, 0, 0)).extrude(outline, size.y);
}

// Builds a stretch 60 long, starting at z 0, as a single mesh. index only names it; the variety
// comes from r, the caller's generator, which is left advanced.
MeshPtr chunkMesh(int index, eng::Random& r) {
  MeshBuilder b("StreetChunk" + std::to_string(index));
  const float len = 60.0f;
  // 0 asphalt, 1 sidewalk and kerbs, 2 buildings (vertex colours), 3 lit windows, 4 metal, 5 markings
  b.slot(0).color(0xffffff).at(vec3(0, 0, len * 0.5f)).plane({10, len});
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    // The road covers x -5 to 5 and the sidewalk 5 to 8, with its top at 0.15. The kerb spans 4.98
    // to 5.12 and rises to 0.18, so it covers the joint.
    b.slot(1).color(pal::sidewalk).at(vec3(sx * 6.5f, 0.075f, len * 0.5f)).box({3.0f, 0.15f, len});
    b.color(pal::kerb).at(vec3(sx * 5.05f, 0.09f, len * 0.5f)).box({0.14f, 0.18f, len});
    float z = 0;
    const uint32_t walls[] = {pal::terracotta, pal::ochre, pal::mauve, pal::slate};
    // Stops when 4 or less is left, so even a clipped last building is wider than 4. At z 52 a
    // width of 11 is cut to 8 and ends at 60.
    while (z < len - 4) {
      const float width = r.range(7.0f, 13.0f);
      const float w = std::min(width, len - z);
      const float h = r.range(6.0f, 15.0f);
      const float depth = 8.0f;
      const float cx = sx * (8.0f + depth * 0.5f), cz = z + w * 0.5f;
      // walls has four entries, so the index relies on range leaving out its upper bound. The
      // block is 0.4 shorter than its plot, which leaves a gap to the neighbour.
      b.slot(2).color(walls[r.range(0, 4)]).at(vec3(cx, h * 0.5f, cz)).bevelBox({depth, h, w - 0.4f}, 0.12f);
      b.color(pal::trim).at(vec3(cx, h + 0.15f, cz)).box({depth + 0.3f, 0.3f, w - 0.1f});
      // Windows on the street side, some of them lit.
      const float face = sx * 8.0f - sx * 0.03f;
      // A building 10 high on a plot 10 wide gets rows at 2.2, 4.8 and 7.4 and columns from z +
      // 1.3 to z + 7.9. Windows are centred at x 7.97 and 0.08 thick, so they stand 0.07 out from
      // the wall at 8.
      for (float wy = 2.2f; wy < h - 1.0f; wy += 2.6f)
        for (float wz = z + 1.3f; wz < z + w - 1.0f; wz += 2.2f) {
          const bool lit = r.value() < 0.35f;
          // Lit windows use the glow material with white vertices; dark ones stay in the wall slot
          // and take the trim colour from their vertices.
          b.slot(lit ? 3 : 2).color(lit ? 0xffffff : pal::trim).at(vec3(face, wy, wz)).box({0.08f, 1.3f, 1.0f});
        }
      // Advances by the unclipped width, so a clipped building always ends the loop.
      z += width;
    }
    // Street lamps with glowing heads.
    for (float lz = 7.5f; lz < len; lz += 15.0f) {
      // Lamps stand at 7.5, 22.5, 37.5 and 52.5; as 15 divides 60, the spacing carries on into the
      // next chunk. The arm reaches in to x 4.55, over the road, and the head hangs near its end.
      b.slot(4).color(pal::metal).at(vec3(sx * 5.4f, 2.0f, lz)).cylinder(0.07f, 4.0f, 6);
      b.at(vec3(sx * 5.0f, 4.0f, lz)).box({0.9f, 0.1f, 0.16f});
      b.slot(3).color(0xffffff).at(vec3(sx * 4.65f, 3.9f, lz)).box({0.3f, 0.12f, 0.22f});
    }
  }
  // Lane dashes.
  for (float dz = 1.0f; dz < len; dz += 4.0f) b.slot(5).color(0xffffff).at(vec3(0, 0.01f, dz)).plane({0.15f, 2.0f});
  // A few crates and barrels on the sidewalks.
  for (int k = 0; k < 5; ++k) {
    const float sx = r.value() < 0.5f ? -1.0f : 1.0f;
    // y is the sidewalk's top; the shapes below add half their own height, 0.35 or 0.45, to stand
    // on it.
    const vec3 at(sx * r.range(5.8f, 7.2f), 0.15f, r.range(3.0f, len - 3.0f));
    if (k % 2) b.slot(2).color(pal::ochre).at(at + vec3(0, 0.35f, 0), vec3(0, r.range(0.0f, 90.0f), 0)).bevelBox({0.7f, 0.7f, 0.7f}, 0.05f);
    else b.slot(4).color(0xB5544B).at(at + vec3(0, 0.45f, 0)).cylinder(0.3f, 0.9f, 8);
  }
  return b.build();
}

// Ground is at y 0 and the bumper at the -z end, nearest the camera once placed. Slot 0 is the
// body, 1 the glass, 2 the tyres and bumper, in the order of the material list in buildStreet.
MeshPtr truckMesh() {
  MeshBuilder b("Truck");
  b.slot(0).color(0xffffff).at(vec3(0, 0.75f, 0)).bevelBox({2.0f, 0.7f, 4.4f}, 0.12f);
  b.at(vec3(0, 1.45f, 0.7f)).bevelBox({1.9f, 0.8f, 1.8f}, 0.15f);
  b.slot(1).color(0xffffff).at(vec3(0, 1.5f, 1.62f), vec3(-12, 0, 0)).box({1.7f, 0.55f, 0.05f});
  b.at(vec3(0, 1.5f, -0.22f)).box({1.7f, 0.5f, 0.05f});
  b.slot(2).color(0xffffff);
  // Turned 90 degrees about z, the cylinders have their axis across the truck; centred at their
  // radius of 0.42, they just touch the ground.
  for (float x : {-0.95f, 0.95f})
    for (float z : {-1.35f, 1.35f}) b.at(vec3(x, 0.42f, z), vec3(0, 0, 90)).cylinder(0.42f, 0.35f, 10);
  // Bed rails and a bumper.
  b.slot(0).color(0xffffff).at(vec3(-0.95f, 1.2f, -1.2f)).box({0.1f, 0.25f, 2.0f});
  b.at(vec3(0.95f, 1.2f, -1.2f)).box({0.1f, 0.25f, 2.0f});
  b.slot(2).at(vec3(0, 0.5f, -2.25f)).bevelBox({2.1f, 0.25f, 0.2f}, 0.05f);
  return b.build();
}

}  // namespace

// Renderers are tallied by hand beside the code that adds them, so a new one needs its own
// increment. The default options give 3 chunks, the truck, 60 figures of 12 and 300 fragments:
// 1024.
DemoCounts buildStreet(eng::World& w, const DemoOptions& o) {
  eng::Random r(o.seed);
  DemoCounts counts;
  auto& rs = w.system<eng::RenderSettings>();
  rs.fog = true;
  // The camera's background has the same colour, so distant buildings fade into it without an
  // edge.
  rs.fogColor = rgb(pal::fog);
  rs.fogStart = 28;
  rs.fogEnd = 115;
  rs.ambientSky = vec3(rgb(0x8C7BA8));
  rs.ambientGround = vec3(rgb(0x5A4A48));
  rs.shadowDistance = 78;

  Object* camObj = w.create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->add<eng::Camera>();
  cam->fieldOfView = 60;
  cam->nearClip = 0.3f;
  cam->farClip = 400;
  cam->backgroundColor = rgb(pal::fog);
  camObj->setPosition(vec3(0, 4.6f, -6.5f));
  camObj->setEulerAngles(vec3(26.3f, 0, 0));

  Object* sun = w.create("Sun");
  auto* light = sun->add<eng::Light>();
  light->color = vec3(rgb(0xFFD9A8));
  light->intensity = 1.05f;
  light->shadowStrength = 0.7f;
  sun->setEulerAngles(vec3(38, -32, 0));

  // Street chunks, each one merged mesh with a slot per material.
  const std::vector<MaterialPtr> chunkMats = {
      eng::makeMaterial("Asphalt", rgb(pal::asphalt)), eng::makeMaterial("Sidewalk", vec4(1)),
      eng::makeMaterial("Walls", vec4(1)),             eng::makeMaterial("Glow", rgb(pal::glow)),
      eng::makeMaterial("Metal", vec4(1)),             eng::makeMaterial("Markings", rgb(pal::line))};
  // Index 3 is the slot of lit windows and lamp heads; the chunks share the material, so one
  // setting serves them all.
  chunkMats[3]->emission = rgb(pal::glow) * 0.55f;
  for (int i = 0; i < o.chunks; ++i) {
    Object* c = w.create("Chunk" + std::to_string(i));
    // Lays the chunks end to end: the first covers z -4 to 56, the second 56 to 116.
    c->setPosition(vec3(0, 0, static_cast<float>(i) * 60.0f - 4.0f));
    c->add<eng::MeshRenderer>(chunkMesh(i, r), chunkMats);
    ++counts.renderers;
  }

  Object* truck = w.create("Vehicle");
  truck->setPosition(vec3(0, 0, -3.4f));
  truck->add<eng::MeshRenderer>(
      truckMesh(), std::vector<MaterialPtr>{eng::makeMaterial("Paint", rgb(pal::truck)),
                                            eng::makeMaterial("Glass", rgb(pal::glass)),
                                            eng::makeMaterial("Tyre", rgb(pal::tyre))});
  ++counts.renderers;

  // Figure parts, shared by every figure; pivots sit at the joints.
  auto one = [&](auto&& f) {
    // A fresh builder for each shape, so no slot, colour or placement carries over.
    MeshBuilder b;
    f(b);
    return b.build();
  };
  const MeshPtr torsoM = one([](MeshBuilder& b) { chamfered(b, vec3(0, 0.3f, 0), {0.52f, 0.62f, 0.3f}, 0.07f); });
  const MeshPtr pelvisM = one([](MeshBuilder& b) { b.box({0.46f, 0.24f, 0.28f}); });
  const MeshPtr headM = one([](MeshBuilder& b) {
    b.slot(0);
    chamfered(b, vec3(0, 0.2f, 0), {0.36f, 0.38f, 0.34f}, 0.07f);
    b.slot(1).at(vec3(0, 0.41f, -0.02f)).box({0.38f, 0.08f, 0.36f});
  });
  const MeshPtr eyesM = one([](MeshBuilder& b) {
    b.at(vec3(-0.08f, 0, 0), vec3(90, 0, 0)).plane({0.07f, 0.05f});
    b.at(vec3(0.08f, 0, 0), vec3(90, 0, 0)).plane({0.07f, 0.05f});
  });
  // Limbs hang below their origin so that they swing from the joint: this box runs from y 0.01 to
  // -0.33, and the forearm is attached at -0.32.
  const MeshPtr upperArmM = one([](MeshBuilder& b) { b.at(vec3(0, -0.16f, 0)).box({0.14f, 0.34f, 0.14f}); });
  const MeshPtr foreArmM = one([](MeshBuilder& b) { b.at(vec3(0, -0.2f, 0)).box({0.12f, 0.42f, 0.12f}); });
  const MeshPtr thighM = one([](MeshBuilder& b) { b.at(vec3(0, -0.2f, 0)).box({0.18f, 0.42f, 0.18f}); });
  const MeshPtr shinM = one([](MeshBuilder& b) {
    b.slot(0).at(vec3(0, -0.19f, 0)).box({0.16f, 0.38f, 0.16f});
    b.slot(1).at(vec3(0, -0.4f, 0.05f)).box({0.18f, 0.1f, 0.28f});
  });
  const MaterialPtr skin[2] = {eng::makeMaterial("Skin", rgb(pal::skin)), eng::makeMaterial("Skin2", rgb(pal::skin2))};
  const MaterialPtr shirts[3] = {eng::makeMaterial("Shirt0", rgb(pal::shirt0)),
                                 eng::makeMaterial("Shirt1", rgb(pal::shirt1)),
                                 eng::makeMaterial("Shirt2", rgb(pal::shirt2))};
  const MaterialPtr pants[2] = {eng::makeMaterial("Pants0", rgb(pal::pants0)), eng::makeMaterial("Pants1", rgb(pal::pants1))};
  const MaterialPtr hair = eng::makeMaterial("Hair", rgb(pal::hair));
  const MaterialPtr shoe = eng::makeMaterial("Shoe", rgb(0x2E2A33));
  const MaterialPtr eyes = eng::makeMaterial("Eyes", rgb(pal::eye));
  // Without lighting the eyes keep their full colour in shadow.
  eyes->unlit = true;

  Object* holder = w.create("Zombies");
  for (int i = 0; i < o.figures; ++i) {
    Object* z = w.create("Zombie", holder);
    // Spreads the figures evenly over the depth that DemoWalker wraps through: 60 of them stand
    // 0.7 apart, and figure 30 starts at 25.
    z->setLocalPosition(vec3(r.range(-3.6f, 3.6f), 0, 4.0f + 42.0f * static_cast<float>(i) / std::max(1, o.figures)));
    // The eyes and toes point to +z in the model, so a half turn makes the figure face the camera.
    z->setLocalEulerAngles(vec3(0, 180 + r.range(-12.0f, 12.0f), 0));
    z->setLocalScale(r.range(0.92f, 1.1f));
    auto* walker = z->add<DemoWalker>();
    walker->speed = r.range(0.9f, 1.5f);
    // 6.28 is about one full cycle, so the walkers start at different points of their stride.
    walker->phase = r.range(0.0f, 6.28f);
    const MaterialPtr& sk = skin[r.range(0, 2)];
    const MaterialPtr& sh = shirts[r.range(0, 3)];
    const MaterialPtr& pa = pants[r.range(0, 2)];
    Object* pelvis = part(w, "Pelvis", z, pelvisM, {pa}, vec3(0, 0.92f, 0));
    Object* torso = part(w, "Torso", pelvis, torsoM, {sh}, vec3(0, 0.1f, 0));
    Object* head = part(w, "Head", torso, headM, {sk, hair}, vec3(0, 0.62f, 0.03f));
    // The face lies at z 0.17; sitting 0.005 in front keeps the eyes from flickering against it.
    part(w, "Eyes", head, eyesM, {eyes}, vec3(0, 0.24f, 0.175f));
    Object* armL = part(w, "ArmL", torso, upperArmM, {sh}, vec3(-0.34f, 0.55f, 0));
    part(w, "ForeArmL", armL, foreArmM, {sk}, vec3(0, -0.32f, 0));
    Object* armR = part(w, "ArmR", torso, upperArmM, {sh}, vec3(0.34f, 0.55f, 0));
    part(w, "ForeArmR", armR, foreArmM, {sk}, vec3(0, -0.32f, 0));
    Object* thighL = part(w, "ThighL", pelvis, thighM, {pa}, vec3(-0.13f, -0.08f, 0));
    Object* shinL = part(w, "ShinL", thighL, shinM, {pa, shoe}, vec3(0, -0.42f, 0));
    Object* thighR = part(w, "ThighR", pelvis, thighM, {pa}, vec3(0.13f, -0.08f, 0));
    Object* shinR = part(w, "ShinR", thighR, shinM, {pa, shoe}, vec3(0, -0.42f, 0));
    // Only the joints that update turns are handed over; the other parts ride along with their
    // parents.
    walker->thighL = thighL;
    walker->thighR = thighR;
    walker->shinL = shinL;
    walker->shinR = shinR;
    walker->armL = armL;
    walker->armR = armR;
    walker->torso = torso;
    // One for each part call above; it must change with the number of parts.
    counts.renderers += 12;
  }

  // Fragments of burst figures: a few shared shapes in the figures' colours.
  const MeshPtr frag[3] = {one([](MeshBuilder& b) { b.box({0.16f, 0.16f, 0.16f}); }),
                           one([](MeshBuilder& b) { b.wedge({0.18f, 0.14f, 0.2f}); }),
                           one([](MeshBuilder& b) { b.box({0.22f, 0.08f, 0.12f}); })};
  const MaterialPtr fragMats[4] = {skin[0], shirts[0], shirts[2], eng::makeMaterial("Goo", rgb(pal::goo))};
  Object* debris = w.create("Debris");
  for (int i = 0; i < o.fragments; ++i) {
    Object* f = w.create("Fragment", debris);
    f->add<eng::MeshRenderer>(frag[i % 3], fragMats[r.range(0, 4)]);
    auto* d = f->add<DemoDebris>();
    // With seed 7, fragment 12 starts from 7012. This must be set before relaunch, which uses it.
    d->seed = o.seed * 1000 + static_cast<uint64_t>(i);
    d->relaunch();
    // Holds the piece where it was just placed; when the wait runs out it is thrown from another
    // spot. The random length keeps the pieces from starting together.
    d->wait = r.range(0.0f, 2.0f);
    ++counts.renderers;
  }

  if (o.particles) {
    auto fx = [&](const char* name, eng::ParticlePreset p, const vec3& at, float every, const vec4& tint) {
      Object* e = w.create(name);
      e->setPosition(at);
      e->add<eng::ParticleSystem>(p, tint);
      // Zero means no repeat component, as for the smoke.
      if (every > 0) e->add<DemoRepeat>()->every = every;
    };
    fx("Smoke", eng::ParticlePreset::Smoke, vec3(-3.5f, 0.3f, 18), 0, vec4(1));
    fx("Sparks", eng::ParticlePreset::Sparks, vec3(1.5f, 1.2f, 8), 0.7f, vec4(1));
    fx("Burst", eng::ParticlePreset::Burst, vec3(-1.0f, 1.2f, 12), 1.1f, rgb(pal::goo));
    fx("Confetti", eng::ParticlePreset::Confetti, vec3(0, 0.5f, 5), 3.0f, vec4(1));
    fx("Fireworks", eng::ParticlePreset::Fireworks, vec3(0, 6, 40), 2.2f, vec4(1));
  }
  counts.objects = static_cast<int>(w.objectCount());
  return counts;
}

namespace {

// Both anchor corners are the same point, so the box does not stretch with its parent: size is its
// real size and pos an offset from that point. With a top anchor, y -95 lies below the edge.
eng::Object* uiBox(eng::World& w, eng::Object* parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                   const vec4& color, const char* sprite = "", float radius = 0) {
  eng::Object* o = w.create(name, parent);
  auto* r = o->add<eng::UiRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  r->setAnchoredPosition(pos);
  auto* img = o->add<eng::Image>();
  img->color = color;
  img->sprite = sprite;
  img->cornerRadius = radius;
  return o;
}

eng::Text* uiLabel(eng::World& w, eng::Object* parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                   const std::string& text, float fontSize, eng::TextAlign align) {
  eng::Object* o = w.create(name, parent);
  auto* r = o->add<eng::UiRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  r->setAnchoredPosition(pos);
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->outline = true;
  t->shadow = true;
  return t;
}

// Keeps the HUD moving: the bars fill, the grenade charges and the reticle sways.
class DemoHud : public eng::ComponentT<DemoHud> {
 public:
  static constexpr const char* kTypeName = "DemoHud";
  // A null reference is skipped, but a set one must have the component update writes to: a UiRect
  // for the reticle, an Image for the others.
  eng::Ref<Object> morale, grenade, reload, reticle;
  float t = 0;
  void update(float dt) override {
    t += dt;
    // Swings between 0.05 and 0.95 in about 9 seconds, so the bar never quite empties or fills.
    if (morale) morale->get<eng::Image>()->fillAmount = 0.5f + 0.45f * std::sin(t * 0.7f);
    // Keeps the fraction, so the dial fills in 4 seconds and drops back to 0: at t 5, 1.25 becomes
    // 0.25. The reload bar takes 2.5 seconds.
    if (grenade) grenade->get<eng::Image>()->fillAmount = std::fmod(t * 0.25f, 1.0f);
    if (reload) reload->get<eng::Image>()->fillAmount = std::fmod(t * 0.4f, 1.0f);
    // Repeats the y of 200 from buildHud; a change made only there would be lost at the first
    // update.
    if (reticle) reticle->get<eng::UiRect>()->setAnchoredPosition(vec2(160 * std::sin(t * 0.9f), 200));
  }
};

}  // namespace

// Puts the boxes under one Canvas, with a backing created before the fill that covers it, then
// gives DemoHud the four that move.
void buildHud(eng::World& w) {
  const vec4 panel = vec4(vec3(rgb(0x2B2440)), 0.82f), gold = rgb(0xFFC94A), good = rgb(0x6BD66B);
  const vec4 danger = rgb(0xFF5A5A);
  Object* hud = w.create("HUD");
  hud->add<eng::Canvas>();
  auto* anim = hud->add<DemoHud>();
  const vec2 top(0.5f, 1), bottom(0.5f, 0), centre(0.5f, 0.5f);
  uiBox(w, hud, "TopBar", top, vec2(0, -95), vec2(1200, 110), panel, "", 28);
  uiBox(w, hud, "Coin", top, vec2(-540, -95), vec2(64, 64), gold, "circle");
  uiLabel(w, hud, "Money", top, vec2(-300, -95), vec2(400, 110), "$1250", 64, eng::TextAlign::MiddleLeft);
  uiBox(w, hud, "MoraleBack", top, vec2(270, -95), vec2(560, 40), vec4(0, 0, 0, 0.35f), "", 20);
  Object* morale = uiBox(w, hud, "Morale", top, vec2(270, -95), vec2(560, 40), good, "", 20);
  morale->get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
  uiLabel(w, hud, "Banner", top, vec2(0, -265), vec2(1280, 140), "LEVEL <color=#FFC94A>6</color>", 86,
          eng::TextAlign::MiddleCenter);
  Object* reticle = uiBox(w, hud, "Reticle", centre, vec2(0, 200), vec2(140, 140), vec4(1, 1, 1, 0.9f), "ring");
  // Moved under the reticle so that it follows the sway; its zero offset then refers to the
  // reticle's centre.
  uiBox(w, hud, "Cross", centre, vec2(0, 0), vec2(60, 60), vec4(1, 0.35f, 0.3f, 0.95f), "plus")->setParent(reticle, false);
  uiBox(w, hud, "GrenadeBack", bottom, vec2(470, 260), vec2(220, 220), panel, "circle");
  Object* grenade = uiBox(w, hud, "Grenade", bottom, vec2(470, 260), vec2(190, 190), vec4(vec3(gold), 0.9f), "circle");
  auto* gi = grenade->get<eng::Image>();
  gi->fillMethod = eng::FillMethod::Radial;
  gi->fillOrigin = static_cast<int>(eng::RadialOrigin::Top);
  uiBox(w, hud, "Star", bottom, vec2(470, 260), vec2(110, 110), vec4(1), "star");
  uiBox(w, hud, "ReloadBack", bottom, vec2(-540, 335), vec2(60, 370), panel, "", 30);
  Object* reload = uiBox(w, hud, "Reload", bottom, vec2(-540, 335), vec2(40, 350), rgb(0x3FA7D6), "", 20);
  reload->get<eng::Image>()->fillMethod = eng::FillMethod::Vertical;
  for (int i = 0; i < 3; ++i)
    uiBox(w, hud, "Life", bottom, vec2(-420 + 90.0f * static_cast<float>(i), 200), vec2(76, 76), danger, "heart");
  uiBox(w, hud, "Yes", bottom, vec2(-80, 200), vec2(80, 80), good, "check");
  uiBox(w, hud, "No", bottom, vec2(40, 200), vec2(80, 80), danger, "cross");
  uiLabel(w, hud, "Hint", bottom, vec2(-60, 350), vec2(760, 140),
          "Grab the survivor when the bar is <color=#6BD66B>green</color>!", 38, eng::TextAlign::MiddleCenter);
  anim->morale = morale;
  anim->grenade = grenade;
  anim->reload = reload;
  anim->reticle = reticle;
}

}  // namespace sr::demo
