/*
 * Shows a text as block numerals by switching prebuilt meshes on and off. BuildDigitSign makes
 * every slot with all ten numerals hidden, and update then lights one per slot whenever the Text
 * on the same object changes. The numeral meshes are shared by all signs.
 */
#include "content/city/DigitSign.h"

#include "content/common/Build.h"
#include "engine/ui/Graphic.h"

namespace sr::content {

namespace {

// Seven segments: a b c d e f g, as (centre, horizontal?) in a 0.2 x 0.36 cell.
struct Seg {
  eng::vec2 c;
  bool horizontal;
};
constexpr Seg kSegs[7] = {
    {{0, 0.17f}, true},     {{0.09f, 0.085f}, false}, {{0.09f, -0.085f}, false}, {{0, -0.17f}, true},
    {{-0.09f, -0.085f}, false}, {{-0.09f, 0.085f}, false}, {{0, 0}, true},
};
// Bit s of entry d decides whether NumeralMesh adds the box for kSegs[s].
constexpr uint8_t kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Built on first use and kept for the whole process. d must be 0 to 9, as it indexes both tables
// unchecked.
eng::MeshPtr NumeralMesh(int d) {
  static eng::MeshPtr cache[10];
  if (!cache[d]) {
    char name[] = "Numeral0";
    name[7] = static_cast<char>('0' + d);
    eng::MeshBuilder b(name);
    b.color(0xFFFFFF);
    for (int s = 0; s < 7; ++s)
      if (kDigits[d] & (1 << s))
        b.at({kSegs[s].c.x, kSegs[s].c.y, 0}).box(kSegs[s].horizontal ? eng::vec3(0.2f, 0.05f, 0.03f) : eng::vec3(0.05f, 0.17f, 0.03f));
    cache[d] = b.build();
  }
  return cache[d];
}

}  // namespace

void DigitSign::update(float) {
  const eng::Text* t = object()->get<eng::Text>();
  // shown_ starts as a character no street number has, so the first text is laid out even when
  // empty.
  if (!t || t->text == shown_) return;
  shown_ = t->text;
  const int n = static_cast<int>(shown_.size());
  // Centres the text: two digits give -0.13, so they stand at -0.13 and 0.13. Characters beyond
  // the last slot are dropped.
  const float left = -0.5f * kAdvance * static_cast<float>(n - 1);
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    eng::Object* slot = slots[static_cast<size_t>(i)].get();
    if (!slot) continue;
    const char ch = i < n ? shown_[static_cast<size_t>(i)] : ' ';
    const int digit = ch >= '0' && ch <= '9' ? ch - '0' : -1;
    // A character that is no digit hides its slot but keeps its space.
    slot->setActive(digit >= 0);
    slot->setLocalPosition({left + kAdvance * static_cast<float>(i), 0, 0});
    for (int d = 0; d < slot->childCount(); ++d) slot->child(d)->setActive(d == digit);
  }
}

eng::Object* BuildDigitSign(eng::World& w, const std::string& name, eng::Object* parent, uint32_t hex) {
  eng::Object* o = Node(w, name, parent);
  o->add<eng::Text>();
  auto* sign = o->add<DigitSign>();
  const eng::MaterialPtr ink = Unlit("signInk", hex);
  for (int i = 0; i < DigitSign::kSlots; ++i) {
    char slotName[] = "slot0";
    slotName[4] = static_cast<char>('0' + i);
    eng::Object* slot = Node(w, slotName, o);
    for (int d = 0; d < 10; ++d) {
      char digitName[] = "d0";
      digitName[1] = static_cast<char>('0' + d);
      MeshNode(w, digitName, slot, NumeralMesh(d), ink)->setActive(false);
    }
    slot->setActive(false);
    sign->slots.emplace_back(slot);
  }
  return o;
}

}  // namespace sr::content
