/*
 * Registers builders, by template name, for the running people, the rescued dog, the runner health
 * bar and the salary text. A Look row drives BuildHuman, which nests named nodes so that the
 * clips' bone paths resolve, hangs meshes on them and hands the parts to RunningMan. Finish then
 * adds the collider, bubble and blood that people and dog share. Meshes are built once in function
 * statics and shared by later copies, and Controller does the same for animation controllers
 * through a lookup by name.
 */
#include "content/survivors/Survivors.h"

#include <memory>
#include <string>
#include <vector>

#include "content/survivors/Clips.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/Layers.h"
#include "game/enemies/ChunkSticker.h"
#include "game/screens/SalarySpam.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunnerHealth.h"
#include "game/survivors/RunningMan.h"

namespace sr::content {

using eng::MaterialPtr;
using eng::MeshBuilder;
using eng::MeshPtr;
using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

// --- palette (bright, clean survivors on the warm street) ---
constexpr uint32_t kSkinTones[] = {0xF1C29B, 0xD9A07A, 0x9C6B4E};
constexpr uint32_t kClothes[] = {0xF28C28, 0x3FA7D6, 0xF2F2F2, 0xE84A5F, 0x6BD66B, 0xFFC94A, 0x8E6FD8, 0x2E9C9C};
constexpr uint32_t kInk = 0x1E1A2E;
constexpr uint32_t kShoe = 0x3A3340;

MaterialPtr Mat(const std::string& name, uint32_t hex) { return eng::makeMaterial(name, eng::rgb(hex)); }
// One shared material for parts whose colours are baked into the mesh vertices. Being static, it
// is the same object for each part that uses it, so changing it in place would touch them all.
MaterialPtr White() {
  static MaterialPtr m = Mat("survivorVertex", 0xFFFFFF);
  return m;
}

Object* Node(World& w, const std::string& name, Object* parent, vec3 pos = vec3(0), vec3 rot = vec3(0),
             vec3 scale = vec3(1)) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(pos);
  o->setLocalEulerAngles(rot);
  o->setLocalScale(scale);
  o->layer = Layers::kSurvivor;
  return o;
}

// Materials go by slot number: with {skin, White()} slot 0 draws as skin and slot 1 as fabric.
Object* Draw(World& w, const std::string& name, Object* parent, MeshPtr mesh, std::vector<MaterialPtr> slots,
             vec3 pos = vec3(0), vec3 rot = vec3(0)) {
  Object* o = Node(w, name, parent, pos, rot);
  o->add<eng::MeshRenderer>(std::move(mesh), std::move(slots));
  return o;
}

// --- meshes, all in metres; a limb hangs down -Y from its joint ---

// Two slots: 0 the skin showing at the neck and waist, 1 the fabric (white, tinted by the
// palette). A dress carries a skirt that flares below the waist.
MeshPtr TorsoMesh(float width, bool skirt) {
  MeshBuilder b("torso");
  b.slot(0).color(0xFFFFFF).at(vec3(0, 0.56f, 0)).box(vec3(0.11f, 0.08f, 0.11f));
  b.slot(1).color(0xFFFFFF).at(vec3(0, 0.28f, 0)).bevelBox(vec3(width, 0.52f, 0.24f), 0.05f);
  if (skirt) {
    b.at(vec3(0, -0.05f, 0)).frustum(width * 0.75f, width * 0.5f, 0.34f, 6);
  } else {
    b.color(0xD8D8D8).at(vec3(0, 0.05f, 0.125f)).box(vec3(width * 0.5f, 0.06f, 0.01f));  // a belt line
  }
  return b.build();
}

// Two slots: 0 skin (forearm and hand), 1 the sleeve.
MeshPtr ArmMesh(float len) {
  MeshBuilder b("arm");
  // Placed by fractions of len: the sleeve covers 0 to 0.44, the forearm 0.44 to 0.88, and the
  // hand closes the end. With 0.62 the sleeve ends 0.27 below the shoulder.
  b.slot(1).color(0xFFFFFF).at(vec3(0, -len * 0.22f, 0)).box(vec3(0.13f, len * 0.44f, 0.13f));
  b.slot(0).color(0xFFFFFF).at(vec3(0, -len * 0.66f, 0)).box(vec3(0.1f, len * 0.44f, 0.1f));
  b.at(vec3(0, -len * 0.93f, 0.01f)).box(vec3(0.11f, 0.1f, 0.12f));
  return b.build();
}

// One slot; the shoe is darker by vertex colour so it reads under any trousers colour.
MeshPtr LegMesh(float len, uint32_t legColor) {
  MeshBuilder b("leg");
  b.color(legColor).at(vec3(0, -len * 0.45f, 0)).box(vec3(0.15f, len * 0.9f, 0.16f));
  b.color(kShoe).at(vec3(0, -len * 0.95f, 0.04f)).box(vec3(0.16f, 0.1f, 0.26f));
  return b.build();
}

MeshPtr HipsMesh(float width) {
  MeshBuilder b("hips");
  b.color(0xFFFFFF).at(vec3(0, 0.0f, 0)).box(vec3(width * 0.9f, 0.14f, 0.22f));
  return b.build();
}

MeshPtr SkullMesh() {
  MeshBuilder b("skull");
  // Spans y 0 to 0.34 above the neck with its front at z 0.15; faces, hair and cap are placed
  // against these numbers.
  b.color(0xFFFFFF).at(vec3(0, 0.17f, 0)).bevelBox(vec3(0.32f, 0.34f, 0.3f), 0.06f);
  b.at(vec3(0.165f, 0.16f, 0)).box(vec3(0.03f, 0.07f, 0.05f));  // ears
  b.at(vec3(-0.165f, 0.16f, 0)).box(vec3(0.03f, 0.07f, 0.05f));
  return b.build();
}

// Faces sit on the front of the skull (+Z): 0 calm, 1 smile, 2 shock, 3 sad, 4 worried,
// 5 brave, 6 sleepy, 7 overjoyed.
// A flat feature on the face plane (z), facing +Z: two triangles where a box would cost twelve.
void Flat(MeshBuilder& b, vec3 c, vec2 size, float rotZ = 0) {
  b.at(c, vec3(0, 0, rotZ));
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  b.quad(vec3(-x, -y, 0), vec3(x, -y, 0), vec3(x, y, 0), vec3(-x, y, 0), vec3(0, 0, 1));
}

MeshPtr FaceMesh(int face) {
  MeshBuilder b("face");
  // 5 mm in front of the skull, so the flat features don't flicker against its surface.
  const float z = 0.155f;
  const float ey = 0.2f;
  auto eyes = [&](float h) {
    b.color(kInk);
    Flat(b, vec3(-0.07f, ey, z), vec2(0.045f, h));
    Flat(b, vec3(0.07f, ey, z), vec2(0.045f, h));
  };
  // The second brow takes the negated tilt, so one number keeps the pair symmetric.
  auto brows = [&](float tilt, float y = 0.26f) {
    b.color(kInk);
    Flat(b, vec3(-0.07f, y, z), vec2(0.07f, 0.015f), tilt);
    Flat(b, vec3(0.07f, y, z), vec2(0.07f, 0.015f), -tilt);
  };
  // bend lifts or lowers two small corner strokes. Face 1 uses 0.012 and puts them at y 0.102, a
  // smile; a negative value turns the corners down, and 0 draws none.
  auto mouth = [&](float w, float h, float bend) {
    b.color(0x7A2E3A);
    Flat(b, vec3(0, 0.09f, z), vec2(w, h));
    if (bend != 0) {
      Flat(b, vec3(-w * 0.55f, 0.09f + bend, z), vec2(0.03f, 0.014f), bend > 0 ? 40.0f : -40.0f);
      Flat(b, vec3(w * 0.55f, 0.09f + bend, z), vec2(0.03f, 0.014f), bend > 0 ? -40.0f : 40.0f);
    }
  };
  // The numbers are also the face0 to face7 names that BuildHead gives the meshes, so renumbering
  // here changes what those names show. A value without its own case gets the overjoyed face.
  switch (face) {
    case 0: eyes(0.05f); mouth(0.08f, 0.015f, 0); break;
    case 1: eyes(0.05f); mouth(0.09f, 0.018f, 0.012f); break;
    case 2: eyes(0.075f); brows(0, 0.285f); mouth(0.05f, 0.06f, 0); break;
    case 3: eyes(0.04f); brows(-18); mouth(0.08f, 0.015f, -0.012f); break;
    case 4: eyes(0.06f); brows(-12, 0.275f); mouth(0.06f, 0.035f, 0); break;
    case 5: eyes(0.035f); brows(20); mouth(0.1f, 0.02f, 0); break;
    case 6: eyes(0.012f); mouth(0.05f, 0.012f, 0.008f); break;
    default:  // 7
      b.color(kInk);
      Flat(b, vec3(-0.07f, ey, z), vec2(0.045f, 0.014f), 30);
      Flat(b, vec3(-0.045f, ey, z), vec2(0.03f, 0.014f), -30);
      Flat(b, vec3(0.07f, ey, z), vec2(0.045f, 0.014f), -30);
      Flat(b, vec3(0.045f, ey, z), vec2(0.03f, 0.014f), 30);
      mouth(0.12f, 0.06f, 0);
      b.color(0xE8707E);
      Flat(b, vec3(0, 0.075f, z + 0.004f), vec2(0.06f, 0.025f));
      break;
  }
  // Cheeks for the warm faces.
  if (face == 1 || face == 6 || face == 7) {
    b.color(0xF08A7E);
    Flat(b, vec3(-0.11f, 0.13f, z - 0.002f), vec2(0.04f, 0.025f));
    Flat(b, vec3(0.11f, 0.13f, z - 0.002f), vec2(0.04f, 0.025f));
  }
  return b.build();
}

MeshPtr GooglyMesh() {
  MeshBuilder b("googly");
  for (float x : {-0.075f, 0.075f}) {
    b.color(0xFFFFFF).at(vec3(x, 0.21f, 0.17f)).cylinder(0.055f, 0.02f, 6);
    b.color(kInk);
    // Each pupil sits 0.012 nearer the nose than its white, and the 45 degree turn shows the
    // square as a diamond.
    Flat(b, vec3(x + (x < 0 ? 0.012f : -0.012f), 0.2f, 0.182f), vec2(0.035f, 0.035f), 45);
  }
  return b.build();
}

// Hair styles on the skull. Variant colours for the styles that have them.
constexpr uint32_t kHairColors[] = {0x5A3A22, 0x1F1A1E, 0xE0B45A, 0xB8562E};

// A cut of 1 adds spikes and 2 a quiff; any other value leaves the plain crown and back.
MeshPtr ShortHair(uint32_t c, int cut) {
  MeshBuilder b("hairShort");
  b.color(c).at(vec3(0, 0.355f, -0.01f)).box(vec3(0.34f, 0.06f, 0.32f));
  b.at(vec3(0, 0.25f, -0.155f)).box(vec3(0.34f, 0.2f, 0.03f));
  if (cut == 1)  // spikes
    for (float x : {-0.1f, 0.0f, 0.1f}) b.at(vec3(x, 0.4f, 0.02f), vec3(-15, 0, 0)).cone(0.05f, 0.1f, 4);
  if (cut == 2) b.at(vec3(0.03f, 0.39f, 0.11f), vec3(-25, 0, 0)).bevelBox(vec3(0.22f, 0.07f, 0.12f), 0.02f);  // quiff
  return b.build();
}
MeshPtr BuzzHair() {
  MeshBuilder b("hairBuzz");
  b.color(0x3A2A24).at(vec3(0, 0.345f, -0.02f)).box(vec3(0.33f, 0.03f, 0.3f));
  return b.build();
}
MeshPtr BunHair() {
  MeshBuilder b("hairBun");
  b.color(0x5A3A22).at(vec3(0, 0.35f, -0.01f)).box(vec3(0.35f, 0.07f, 0.33f));
  b.at(vec3(0, 0.43f, -0.06f)).bevelBox(vec3(0.14f, 0.12f, 0.14f), 0.03f);
  return b.build();
}
MeshPtr LongHair() {
  MeshBuilder b("hairLong");
  b.color(0x1F1A1E).at(vec3(0, 0.355f, -0.01f)).box(vec3(0.35f, 0.07f, 0.33f));
  b.at(vec3(0, 0.12f, -0.16f)).box(vec3(0.36f, 0.46f, 0.05f));
  b.at(vec3(-0.175f, 0.2f, 0)).box(vec3(0.03f, 0.3f, 0.25f));
  b.at(vec3(0.175f, 0.2f, 0)).box(vec3(0.03f, 0.3f, 0.25f));
  return b.build();
}
MeshPtr Ponytail(uint32_t c, bool pigtails) {
  MeshBuilder b("hairTail");
  b.color(c).at(vec3(0, 0.355f, -0.01f)).box(vec3(0.35f, 0.07f, 0.33f));
  b.at(vec3(0, 0.27f, -0.16f)).box(vec3(0.35f, 0.18f, 0.03f));
  if (pigtails) {
    b.at(vec3(-0.2f, 0.22f, -0.05f), vec3(0, 0, -20)).box(vec3(0.07f, 0.2f, 0.07f));
    b.at(vec3(0.2f, 0.22f, -0.05f), vec3(0, 0, 20)).box(vec3(0.07f, 0.2f, 0.07f));
  } else {
    b.at(vec3(0, 0.18f, -0.22f), vec3(25, 0, 0)).frustum(0.03f, 0.07f, 0.3f, 4);
  }
  return b.build();
}

MeshPtr CapMesh() {
  MeshBuilder b("cap");
  // At 0.37 by 0.35 this is a little larger than the crown blocks of the hair (0.35 by 0.33 at
  // most), so flat hair stays hidden inside.
  b.color(0xFFFFFF).at(vec3(0, 0.395f, -0.005f)).box(vec3(0.37f, 0.11f, 0.35f));
  b.at(vec3(0, 0.35f, 0.21f)).box(vec3(0.32f, 0.025f, 0.15f));
  b.color(0xF2F2F2).at(vec3(0, 0.455f, 0)).box(vec3(0.06f, 0.02f, 0.06f));  // button
  return b.build();
}
MeshPtr BowMesh() {
  MeshBuilder b("bow");
  b.color(0xFFFFFF).at(vec3(-0.06f, 0.38f, 0.05f), vec3(0, 0, 20)).wedge(vec3(0.1f, 0.08f, 0.04f));
  b.at(vec3(0.06f, 0.38f, 0.05f), vec3(0, 0, -20)).wedge(vec3(0.1f, 0.08f, 0.04f));
  return b.build();
}

MeshPtr BabyMesh() {
  MeshBuilder b("blanket");
  b.color(0xFFFFFF).at(vec3(0, 0, 0)).bevelBox(vec3(0.4f, 0.17f, 0.17f), 0.05f);
  return b.build();
}
MeshPtr BabySkull() {
  MeshBuilder b("babySkull");
  b.color(0xFFFFFF).at(vec3(0, 0.17f, 0)).bevelBox(vec3(0.3f, 0.3f, 0.28f), 0.07f);
  b.color(0xE0B45A).at(vec3(0, 0.33f, 0.05f), vec3(-20, 0, 0)).cone(0.03f, 0.06f, 4);  // a curl
  return b.build();
}

// A dog in metres, facing +Z: body, neck with head, four legs, tail.
struct DogParts {
  MeshPtr body, head, leg, tail;
};
// Everything is one slot with the colours in the vertices, so a dog draws with White() alone. Each
// part is modelled around its joint, with the leg hanging down and the tail pointing up.
DogParts DogMeshes(uint32_t fur, uint32_t patch) {
  DogParts d;
  MeshBuilder body("dogBody");
  body.color(fur).at(vec3(0, 0, 0)).bevelBox(vec3(0.3f, 0.28f, 0.62f), 0.06f);
  body.color(patch).at(vec3(0.09f, 0.06f, -0.1f)).box(vec3(0.14f, 0.17f, 0.3f));
  body.color(0xE84A5F).at(vec3(0, 0.05f, 0.31f)).box(vec3(0.24f, 0.05f, 0.05f));  // collar
  d.body = body.build();
  MeshBuilder head("dogHead");
  head.color(fur).at(vec3(0, 0.12f, 0.06f)).bevelBox(vec3(0.24f, 0.22f, 0.24f), 0.04f);
  head.at(vec3(0, 0.07f, 0.22f)).box(vec3(0.14f, 0.1f, 0.14f));
  head.color(kInk).at(vec3(0, 0.1f, 0.295f)).box(vec3(0.05f, 0.04f, 0.02f));  // nose
  head.at(vec3(-0.06f, 0.17f, 0.18f)).box(vec3(0.035f, 0.04f, 0.01f));
  head.at(vec3(0.06f, 0.17f, 0.18f)).box(vec3(0.035f, 0.04f, 0.01f));
  head.color(patch).at(vec3(-0.13f, 0.14f, 0.02f), vec3(0, 0, 20)).box(vec3(0.04f, 0.16f, 0.1f));  // ears
  head.at(vec3(0.13f, 0.14f, 0.02f), vec3(0, 0, -20)).box(vec3(0.04f, 0.16f, 0.1f));
  d.head = head.build();
  MeshBuilder leg("dogLeg");
  leg.color(fur).at(vec3(0, -0.12f, 0)).box(vec3(0.08f, 0.24f, 0.08f));
  leg.color(patch).at(vec3(0, -0.23f, 0.02f)).box(vec3(0.09f, 0.04f, 0.11f));
  d.leg = leg.build();
  MeshBuilder tail("dogTail");
  tail.color(fur).at(vec3(0, 0.11f, 0)).box(vec3(0.05f, 0.22f, 0.05f));
  d.tail = tail.build();
  return d;
}

// Builds a dog under parent; bone names follow kDogBones.
Object* BuildDogModel(World& w, Object* parent, float scale, uint32_t fur, uint32_t patch, float& bodyHeight) {
  static DogParts brown = DogMeshes(0xC98B4E, 0xF2E6C9);
  static DogParts grey = DogMeshes(0x8E8A96, 0xF2F2F2);
  const DogParts& d = fur == 0xC98B4E ? brown : grey;
  (void)patch;
  // Rest height for the clips, passed back to the caller: they set the body to this value plus an
  // offset. The legs start 0.1 lower and reach 0.25 down, so the paws end 0.01 above the ground.
  bodyHeight = 0.36f;
  MaterialPtr m = White();
  // The scale sits on the model node, so the bones below it keep working in unscaled metres.
  Object* model = Node(w, "model", parent, vec3(0), vec3(0), vec3(scale));
  Object* body = Node(w, "body", model, vec3(0, bodyHeight, 0));
  Draw(w, "bodyMesh", body, d.body, {m});
  Object* neck = Node(w, "neck", body, vec3(0, 0.1f, 0.3f));
  Draw(w, "headMesh", neck, d.head, {m});
  const struct {
    const char* name;
    vec3 at;
  } legs[] = {{"legFL", {-0.1f, -0.1f, 0.22f}}, {"legFR", {0.1f, -0.1f, 0.22f}},
              {"legBL", {-0.1f, -0.1f, -0.22f}}, {"legBR", {0.1f, -0.1f, -0.22f}}};
  // The joint node takes the bone's name and the mesh is its child, so turning the node swings the
  // leg from its upper end.
  for (const auto& l : legs) Draw(w, "mesh", Node(w, l.name, body, l.at), d.leg, {m});
  Object* tail = Node(w, "tail", body, vec3(0, 0.08f, -0.3f), vec3(-45, 0, 0));
  Draw(w, "mesh", tail, d.tail, {m});
  return model;
}

// A world-space bubble over the person: rounded white panel with dark text.
Object* Bubble(World& w, Object* parent, float y, eng::Text*& txt) {
  // Read from behind the person, as the street camera sees a survivor running ahead.
  // A little towards the road's middle, so it stays on screen beside the vehicle.
  Object* bub = Node(w, "bubble", parent, vec3(0.08f, y, 0));
  auto* canvas = bub->add<eng::Canvas>();
  canvas->mode = eng::CanvasMode::Panel;
  Object* panel = Node(w, "panel", bub);
  auto* r = panel->add<eng::UiRect>();
  // Sizes are in the root's local units, not pixels, and grow with the scale the game gives the
  // person.
  r->sizeDelta = vec2(0.34f, 0.09f);
  auto* img = panel->add<eng::Image>();
  img->color = eng::rgb(0xFFFFFF, 0.95f);
  img->cornerRadius = 0.03f;
  img->raycastTarget = false;
  // A small square turned by 45 degrees and centred on the panel's lower edge, so its bottom
  // corner sticks out as the pointer.
  Object* tail = Node(w, "tail", panel, vec3(-0.08f, -0.045f, 0), vec3(0, 0, 45));
  tail->add<eng::UiRect>()->sizeDelta = vec2(0.03f, 0.03f);
  tail->add<eng::Image>()->raycastTarget = false;
  Object* label = Node(w, "txt", panel);
  label->add<eng::UiRect>()->sizeDelta = vec2(0.32f, 0.08f);
  txt = label->add<eng::Text>();
  txt->fontSize = 0.03f;
  txt->color = eng::rgb(kInk);
  return bub;
}

// One row of the looks table. The defaults describe an adult in shirt and trousers. The rows use
// designated initialisers, which C++ requires in declaration order, so moving a field here means
// reordering the rows. The name also serves as template name and savedPath.
struct Look {
  const char* name;
  float size = 1.0f;   // of an adult
  bool dress = false;  // else shirt and trousers
  bool hat = false;
  bool bow = false;
  int hair = 0;
  int face = 0;
  int seatedFace = 1;
  uint32_t skin = kSkinTones[0];
  bool baby = false;
  bool pet = false;
  const char* speech = "";
};

std::shared_ptr<const eng::AnimController> Controller(const std::string& name,
                                                      const std::function<std::shared_ptr<eng::AnimController>()>& make) {
  // make runs only when the name is not registered yet. Its settings are then fixed for later
  // users of that name, so a variant with other clips needs a name of its own.
  if (auto c = eng::findController(name)) return c;
  std::shared_ptr<const eng::AnimController> c = make();
  eng::registerController(c);
  return c;
}

// Builds the head parts that adult and baby have in common: a skull, the eight faces stacked in
// one spot, a hair node and the hidden googly eyes. No face is chosen here. Hair comes only from
// AddHairStyles, which is called for the adult head, so the baby's hair node stays empty.
HeadDynamic* BuildHead(World& w, Object* parent, bool baby) {
  static MeshPtr skull = SkullMesh();
  static MeshPtr babySkull = BabySkull();
  static MeshPtr faces[8] = {FaceMesh(0), FaceMesh(1), FaceMesh(2), FaceMesh(3),
                             FaceMesh(4), FaceMesh(5), FaceMesh(6), FaceMesh(7)};
  static MeshPtr googly = GooglyMesh();
  Object* head = Node(w, "head", parent);
  auto* hd = head->add<HeadDynamic>();
  Draw(w, "skull", head, baby ? babySkull : skull, {White()});
  hd->head = Node(w, "faces", head);
  for (int i = 0; i < 8; ++i) Draw(w, "face" + std::to_string(i), hd->head.get(), faces[i], {White()});
  hd->hair = Node(w, "hairs", head);
  hd->googly = Draw(w, "googly", head, googly, {White()});
  hd->googly->setActive(false);
  return hd;
}

// Creates the styles in the order short, buzz, bun, long, tail. Short and tail are groups with
// three children, v0 to v2, of different cut or colour; the others are single meshes. All are left
// active here.
void AddHairStyles(World& w, HeadDynamic& hd) {
  static MeshPtr shorts[3] = {ShortHair(kHairColors[0], 0), ShortHair(kHairColors[1], 1), ShortHair(kHairColors[2], 2)};
  static MeshPtr buzz = BuzzHair();
  static MeshPtr bun = BunHair();
  static MeshPtr longHair = LongHair();
  static MeshPtr tails[3] = {Ponytail(kHairColors[0], false), Ponytail(kHairColors[1], true),
                             Ponytail(kHairColors[3], false)};
  Object* hairs = hd.hair.get();
  Object* s0 = Node(w, "short", hairs);
  for (int v = 0; v < 3; ++v) Draw(w, "v" + std::to_string(v), s0, shorts[v], {White()});
  Draw(w, "buzz", hairs, buzz, {White()});
  Draw(w, "bun", hairs, bun, {White()});
  Draw(w, "long", hairs, longHair, {White()});
  Object* s4 = Node(w, "tail", hairs);
  for (int v = 0; v < 3; ++v) Draw(w, "v" + std::to_string(v), s4, tails[v], {White()});
}

Object* BuildHuman(World& w, const Look& look) {
  static MeshPtr arm = ArmMesh(0.62f);
  static MeshPtr leg = LegMesh(0.86f, 0xFFFFFF);
  static MeshPtr torsoShirt = TorsoMesh(0.42f, false);
  static MeshPtr torsoDress = TorsoMesh(0.4f, true);
  static MeshPtr hips = HipsMesh(0.42f);
  static MeshPtr cap = CapMesh();
  static MeshPtr bow = BowMesh();
  static MeshPtr blanket = BabyMesh();

  // Used twice: as the hips node's rest height and as the base the clips add to. The two must
  // agree, or the body would jump when a clip starts.
  const float hipHeight = 0.95f;
  Object* root = w.create(look.name);
  root->layer = Layers::kSurvivor;
  auto* rm = root->add<RunningMan>();
  rm->savedPath = look.name;
  rm->speech = look.speech;
  rm->randomizeClothes = true;
  rm->defaultHair = look.hair;
  rm->defaultHead = look.face;
  rm->defaultHeadSitting = look.seatedFace;
  rm->isBaby = look.baby;
  for (size_t i = 0; i < std::size(kClothes); ++i)
    rm->randomClothesColors.push_back(Mat("clothes" + std::to_string(i), kClothes[i]));

  // Shared by neck, arms, skull, bare legs and the baby's skull, so one person has one tone.
  MaterialPtr skin = Mat("skin", look.skin);
  // The root is scaled by the game (5 running, 2.5 seated); the model is in metres at 1:5.
  Object* model = Node(w, "model", root, vec3(0), vec3(0), vec3(0.2f * look.size));
  // From here on, names and nesting spell the paths in kHumanBones, such as model/hips/torso/armL.
  // A renamed or moved node would no longer match its path and would stop being animated.
  Object* hipsBone = Node(w, "hips", model, vec3(0, hipHeight, 0));
  Object* torso = Node(w, "torso", hipsBone, vec3(0, 0.04f, 0));
  Draw(w, "mesh", torso, look.dress ? torsoDress : torsoShirt, {skin, White()});
  Object* armL = Node(w, "armL", torso, vec3(-0.27f, 0.5f, 0));
  Object* armR = Node(w, "armR", torso, vec3(0.27f, 0.5f, 0));
  Draw(w, "mesh", armL, arm, {skin, White()});
  Draw(w, "mesh", armR, arm, {skin, White()});
  // Not a bone itself: it groups both legs and the hips block so that rm->pants stands for the
  // trousers as a whole.
  Object* legs = Node(w, "legs", hipsBone);
  if (!look.dress) Draw(w, "hipsMesh", legs, hips, {White()});
  for (auto [n, x] : {std::pair{"legL", -0.11f}, std::pair{"legR", 0.11f}}) {
    Object* legNode = Node(w, n, legs, vec3(x, 0, 0));
    // Bare legs under a dress take the skin; trousers take the palette.
    Draw(w, "mesh", legNode, leg, {look.dress ? skin : White()});
  }
  // A dress is one garment on the torso, so shirt and pants stay unset for it, and the other way
  // round.
  if (look.dress) {
    rm->dress = torso;
  } else {
    rm->shirt = torso;
    rm->pants = legs;
  }

  // The head hangs from a neck frame: the code turns the head itself, so its rest pose is the
  // one the look-back returns to, and the frame undoes it.
  const vec3 restPos(0.617f, 0.187f, -0.018f);
  const vec3 restRot(-104.279f, 89.99999f, 0.0f);
  Object* neckFrame = Node(w, "neck", torso, vec3(0, 0.6f, 0));
  // The frame takes the inverse rotation, and its position subtracts the rest offset seen through
  // that rotation. Head and frame then cancel out: the head ends upright at (0, 0.6, 0) on the
  // torso although its own local values are restPos and restRot. Change the rest pose only through
  // these constants, so both sides follow.
  const eng::quat undo = glm::inverse(eng::eulerToQuat(restRot));
  neckFrame->setLocalRotation(undo);
  neckFrame->setLocalPosition(vec3(0, 0.6f, 0) - undo * restPos);
  HeadDynamic* hd = BuildHead(w, neckFrame, false);
  hd->object()->setLocalPosition(restPos);
  hd->object()->setLocalEulerAngles(restRot);
  hd->object()->setLocalScale(1.3f);  // big heads read from afar
  // The skull takes the skin tone.
  hd->object()->find("skull")->get<eng::MeshRenderer>()->setSharedMaterials({skin});
  AddHairStyles(w, *hd);
  rm->head = hd;
  if (look.hat) rm->hat = Draw(w, "hat", hd->object(), cap, {White()});
  if (look.bow) Draw(w, "bow", hd->object(), bow, {Mat("bow", 0xE84A5F)});

  if (look.baby) {
    // Under the torso, so the baby follows the lean of the chest just as the cradling arms do.
    Object* baby = Node(w, "baby", torso, vec3(0.03f, 0.28f, 0.27f));
    Draw(w, "blanket", baby, blanket, {Mat("blanket", 0xBFE3F2)});
    HeadDynamic* bh = BuildHead(w, baby, true);
    bh->object()->setLocalPosition(vec3(-0.2f, -0.06f, 0.02f));
    bh->object()->setLocalScale(0.62f);
    bh->object()->find("skull")->get<eng::MeshRenderer>()->setSharedMaterials({skin});
    rm->baby = baby;
    rm->babyHead = bh;
  }
  if (look.pet) {
    // The dog runs beside the kid, on the far side of the vehicle.
    Object* pet = Node(w, "pet", root, vec3(0.489f, 0, 0.05f));
    float bh = 0;
    // Fills bh, so it must run before the controllers are made. The pet hangs under the root, not
    // the model, so look.size does not shrink it.
    BuildDogModel(w, pet, 0.22f, 0x8E8A96, 0xF2F2F2, bh);
    pet->add<eng::Animator>(Controller("PetDog", [bh] { return DogController("PetDog", bh, false, false); }));
    rm->pet = pet;
    // A second controller is needed because the entry state is set when a controller is built;
    // this one starts in Sit.
    rm->petForceSit = Controller("PetDogSit", [bh] { return DogController("PetDogSit", bh, false, true); });
  }

  std::string ctrl = std::string("Survivor") + (look.baby ? "Baby" : "");
  // The look with a baby needs its own name since the cradled arms are built into the clips; the
  // other looks share one controller. Capturing look by reference works because Controller calls
  // the lambda before it returns.
  root->add<eng::Animator>(Controller(ctrl, [hipHeight, &look] {
    return HumanController(std::string("Survivor") + (look.baby ? "Baby" : ""), hipHeight, look.baby);
  }));
  (void)model;
  return root;
}

Object* BuildDog(World& w) {
  Object* root = w.create("RunningDog");
  root->layer = Layers::kSurvivor;
  auto* rm = root->add<RunningMan>();
  rm->savedPath = "RunningDog";
  rm->isDog = true;
  rm->speech = "WOOF! WOOF!";
  float bh = 0;
  // Fills bh, which the clips below need as the body's rest height; calling it later would leave
  // them at 0.
  BuildDogModel(w, root, 0.3f, 0xC98B4E, 0xF2E6C9, bh);
  root->add<eng::Animator>(Controller("SurvivorDog", [bh] { return DogController("SurvivorDog", bh, true, false); }));
  return root;
}

// What every survivor carries besides its body: the collider and body the level's triggers
// see, the bubble, the blood burst.
void Finish(World& w, Object* root, float bubbleY) {
  auto* rm = root->get<RunningMan>();
  auto* box = root->add<eng::BoxCollider>();
  // In root units: at the running scale of 5 it is 0.6 wide and 1.8 tall. The centre at half the
  // height puts its bottom at the feet.
  box->size = vec3(0.12f, 0.36f, 0.12f);
  box->center = vec3(0, 0.18f, 0);
  auto* body = root->add<eng::Rigidbody>();
  // Kinematic and without gravity, so physics neither pushes nor drops the person; the position
  // stays with the code that moves it.
  body->isKinematic = true;
  body->useGravity = false;
  // Off until the person falls or dies; then the street carries the body away.
  root->add<ChunkSticker>()->setEnabled(false);
  eng::Text* txt = nullptr;
  rm->speechBubble = Bubble(w, root, bubbleY, txt);
  rm->speechTxt = txt;
  Object* blood = Node(w, "blood", root, vec3(0, 0.2f, 0));
  auto* ps = blood->add<eng::ParticleSystem>(eng::ParticlePreset::Burst, eng::rgb(0xB0233A));
  ps->playOnAwake = false;
  rm->blood = ps;
}

Object* BuildSurvivor(World& w, const Look& look) {
  eng::World::BuildScope scope(w);
  Object* root = BuildHuman(w, look);
  // A height of 0.5 clears an adult's skull, whose top is at about 0.41 (2.03 m times 0.2); a kid
  // of size 0.74 gets 0.37.
  Finish(w, root, 0.5f * look.size);
  return root;
}

// A root of its own rather than a child of a runner. The container is lifted by 0.43, a little
// above an adult's skull.
Object* BuildHealthBar(World& w) {
  Object* root = w.create("RunnerHealthBar");
  auto* rh = root->add<RunnerHealth>();
  Object* container = Node(w, "container", root, vec3(0, 0.43f, 0));
  auto* canvas = container->add<eng::Canvas>();
  canvas->mode = eng::CanvasMode::Panel;
  Object* back = Node(w, "back", container);
  back->add<eng::UiRect>()->sizeDelta = vec2(0.16f, 0.028f);
  auto* bg = back->add<eng::Image>();
  bg->color = eng::rgb(0x2B2440, 0.82f);
  bg->cornerRadius = 0.01f;
  Object* fill = Node(w, "fill", back);
  // Smaller than the back by 0.012 and 0.01, which leaves a thin dark rim around the bar.
  fill->add<eng::UiRect>()->sizeDelta = vec2(0.148f, 0.018f);
  auto* img = fill->add<eng::Image>();
  img->color = eng::rgb(0x6BD66B);
  img->fillMethod = eng::FillMethod::Horizontal;
  img->cornerRadius = 0.006f;
  rh->container = container;
  rh->healthBar = img;
  return root;
}

Object* BuildSalarySpam(World& w) {
  Object* root = w.create("SalarySpam");
  auto* s = root->add<SalarySpam>();
  auto* canvas = root->add<eng::Canvas>();
  canvas->mode = eng::CanvasMode::Panel;
  Object* label = Node(w, "txt", root);
  label->add<eng::UiRect>()->sizeDelta = vec2(1.2f, 0.4f);
  s->txt = label->add<eng::Text>();
  s->txt->fontSize = 0.3f;
  s->txt->color = eng::rgb(0xFFC94A);
  s->txt->outline = true;
  return root;
}

}  // namespace

void RegisterSurvivorContent() {
  // Must be static: the builders registered below keep references to these rows and may run long
  // after this function has returned.
  static const Look looks[] = {
      {.name = "RunningMan", .hat = true, .hair = 0, .face = 5, .speech = "GET ME OUT OF HERE!"},
      {.name = "RunningWoman", .dress = true, .hair = 4, .face = 4, .skin = kSkinTones[1],
       .speech = "THEY'RE RIGHT BEHIND ME!"},
      {.name = "RunningGirl", .size = 0.78f, .dress = true, .bow = true, .hair = 4, .face = 2,
       .speech = "I WANT MY MOM!"},
      {.name = "RunningKid", .size = 0.74f, .hat = true, .hair = 0, .face = 4, .skin = kSkinTones[2],
       .speech = "WAIT FOR ME!"},
      {.name = "RunningKidDog", .size = 0.74f, .hair = 1, .face = 5, .pet = true, .speech = "DON'T LEAVE US!"},
      {.name = "RunningWomanBaby", .dress = true, .hair = 2, .face = 4, .skin = kSkinTones[2], .baby = true,
       .speech = "SAVE MY BABY!"},
  };
  for (const Look& look : looks)
    eng::registerTemplate(look.name, [&look](World& w) { return BuildSurvivor(w, look); });
  // The dog has no Look and bypasses BuildHuman, but ends in the same Finish; its bubble sits at
  // 0.32 because it is lower than a person.
  eng::registerTemplate("RunningDog", [](World& w) {
    eng::World::BuildScope scope(w);
    Object* root = BuildDog(w);
    Finish(w, root, 0.32f);
    return root;
  });
  eng::registerTemplate("RunnerHealthBar", [](World& w) {
    eng::World::BuildScope scope(w);
    return BuildHealthBar(w);
  });
  eng::registerTemplate("SalarySpam", [](World& w) {
    eng::World::BuildScope scope(w);
    return BuildSalarySpam(w);
  });
}

}  // namespace sr::content
