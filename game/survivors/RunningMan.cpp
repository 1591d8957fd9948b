/*
 * Dresses a person and plays its scenes as short chains of animation states, tweens and delayed
 * calls. Looks go through SetCharacterDetail, which sets face and hair and then the clothes;
 * colours pass through the shared gv slots, so persons dressed in turn match until the slots are
 * reset. Timed scenes start a tween and use invoke with a method's name for the next step, with
 * delays chosen to meet the tween's end. Most optional parts, such as pet, bubble or health bar,
 * are tested before use, so a person may lack them.
 */
#include "game/survivors/RunningMan.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/screens/SalarySpam.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunnerHealth.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {

// A clothing part may be several meshes (a shirt with its sleeves on the arm bones).
void Renderers(eng::Object* part, std::vector<eng::MeshRenderer*>& out) {
  out.clear();
  if (part) part->getAllInChildren(out, true);
}

// Slot 1 of dress and shirt carries the clothes; the other slots stay as authored. Meshes of
// the part with a single slot (skin, faces) are left alone.
void SetSlot(eng::Object* part, size_t slot, const eng::MaterialPtr& m) {
  // A null material, as PaletteColor gives for a bad index, leaves the part as it is.
  if (!m) return;
  std::vector<eng::MeshRenderer*> rs;
  Renderers(part, rs);
  for (eng::MeshRenderer* r : rs) {
    std::vector<eng::MaterialPtr> mats = r->sharedMaterials();
    // With slot 1, a mesh of one material is skipped and a mesh of two gets its second replaced.
    if (mats.size() <= slot) continue;
    mats[slot] = m;
    r->setSharedMaterials(std::move(mats));
  }
}

void SetSingle(eng::Object* part, const eng::MaterialPtr& m) {
  if (!m) return;
  std::vector<eng::MeshRenderer*> rs;
  Renderers(part, rs);
  // Replaces the whole material list by one entry, however many slots the mesh had.
  for (eng::MeshRenderer* r : rs) r->setSharedMaterials({m});
}

// Entry _id of a saved list, when it counts: saved looks are outside input, so an entry that
// is not an index of this palette reads as -1 (chosen at random).
int SavedEntry(const std::vector<int32_t>& list, int id, int limit) {
  // With a limit of 4, a stored 3 is kept while 4 or -7 reads as -1.
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return -1;
  const int v = list[static_cast<size_t>(id)];
  return v >= 0 && v < limit ? v : -1;
}

// A shared slot set by a person of another kind may not fit this palette.
void FitSlot(int32_t& slot, int limit) {
  // -1 itself stays, since it marks a slot that nobody has filled yet.
  if (slot < -1 || slot >= limit) slot = -1;
}

}  // namespace

eng::Animator* RunningMan::anim() const { return object()->get<eng::Animator>(); }

void RunningMan::Play(const char* state) {
  if (eng::Animator* a = anim()) a->play(state);
}

eng::MaterialPtr RunningMan::PaletteColor(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= randomClothesColors.size()) return nullptr;
  return randomClothesColors[static_cast<size_t>(i)];
}

void RunningMan::start() {
  if (speechBubble) speechBubble->setLocalScale(0.0f);
  if (pet) pet->setActive(true);
  if (babyHead) babyHead->SetHead(6);
  // The bar is optional: without an instance health stays unset and SetHealth does nothing. Its
  // container stays hidden until RunnerHealth sees a fraction below 1.
  if (eng::Object* bar = world().instantiate("RunnerHealthBar", object())) {
    bar->setParent(object(), false);
    health = bar->get<RunnerHealth>();
    if (health && health->container) health->container->setActive(false);
    vec3 p = bar->localPosition();
    p.z = 0.025f;
    bar->setLocalPosition(p);
  }
}

void RunningMan::SetRunning(bool _wasChoice, bool _skipBubble) {
  // Id -1 means no saved person, so the look comes from the shared slots alone.
  SetCharacterDetail(defaultHead, defaultHair, -1, false);
  object()->setLocalScale(defaultScale);
  if (isDog) {
    if (eng::Animator* a = anim()) {
      a->play("Run");
      // A speed of its own keeps dogs from running in step.
      a->speed = eng::random().range(0.8f, 1.2f);
    }
  }
  if (pet)
    if (auto* a = pet->get<eng::Animator>()) a->play("Run");
  // The head turns at 1 s, the bubble opens at 2.5 s and the new face follows at 2.8 s.
  if (!speech.empty() && speechBubble && !_wasChoice && !_skipBubble) {
    invoke("RotateHeadLookBack", 1.0f);
    invoke("ShowBubble", 2.5f);
  }
}

// Uses the same hair and clothes path as SetRunning, so a seated copy dressed after the runner
// matches it while the slots hold.
void RunningMan::SetSitting() {
  SetCharacterDetail(defaultHeadSitting, defaultHair, -1, false);
  object()->setLocalScale(defaultSittingScale);
  MovePetLocation(0, 0);
  if (pet)
    if (auto* a = pet->get<eng::Animator>()) {
      // The controller is swapped before play, because the state has to start on the new one.
      if (petForceSit) a->setController(petForceSit);
      a->play("Sit");
    }
}

void RunningMan::SetCharacterDetail(int _head, int _hair, int _id, bool _isHouse) {
  // Without a head the clothes are skipped as well.
  if (!head) return;
  head->SetHead(_head);
  head->SetHair(_hair, _id, _isHouse);
  if (randomizeClothes) RandomizeClothes(_id, _isHouse);
}

// Chooses a palette index per garment. Dress and shirt share savedClothes0, pants use
// savedClothes1 and the hat has no slot. An unset slot takes the fresh pick and a set one
// overrides it; a valid saved entry for _id then beats both.
void RunningMan::RandomizeClothes(int _id, bool _house) {
  const int n = static_cast<int>(randomClothesColors.size());
  if (n == 0) return;
  const SaveData& s = pd::saveData();
  auto pick = [n] { return eng::random().range(0, n); };
  auto saved = [&](const std::vector<int32_t>& resident, const std::vector<int32_t>& pre) {
    return _id == -1 ? -1 : SavedEntry(_house ? resident : pre, _id, n);
  };
  // Must come before the slots are read: an index from a larger palette would otherwise give no
  // colour here.
  FitSlot(gv::savedClothes0, n);
  FitSlot(gv::savedClothes1, n);

  if (dress) {
    randomDress = pick();
    // With the slot at -1 and a pick of 2, the slot becomes 2; the shirt below then finds 2 and
    // matches the dress.
    if (gv::savedClothes0 == -1)
      gv::savedClothes0 = randomDress;
    else
      randomDress = gv::savedClothes0;
    // The entry goes into the shared slot, so it also colours persons dressed later, while
    // randomDress keeps the earlier value.
    if (int e = saved(s.safeHousePeopleDress, s.safeHousePeoplePreDress); e != -1) gv::savedClothes0 = e;
    SetSlot(dress.get(), 1, PaletteColor(gv::savedClothes0));
  }
  if (hat) {
    // With no slot to share, two copies of one person can wear different hats unless an entry is
    // saved.
    randomHat = pick();
    if (int e = saved(s.safeHousePeopleHat, s.safeHousePeoplePreHat); e != -1) randomHat = e;
    SetSingle(hat.get(), PaletteColor(randomHat));
  }
  if (shirt) {
    randomShirt = pick();
    if (gv::savedClothes0 == -1)
      gv::savedClothes0 = randomShirt;
    else
      randomShirt = gv::savedClothes0;
    // When a person has both garments, a saved shirt entry has the last word on the slot, but the
    // dress is already coloured.
    if (int e = saved(s.safeHousePeopleShirt, s.safeHousePeoplePreShirt); e != -1) gv::savedClothes0 = e;
    SetSlot(shirt.get(), 1, PaletteColor(gv::savedClothes0));
  }
  if (pants) {
    randomPants = pick();
    if (gv::savedClothes1 == -1)
      gv::savedClothes1 = randomPants;
    else
      randomPants = gv::savedClothes1;
    if (int e = saved(s.safeHousePeoplePants, s.safeHousePeoplePrePants); e != -1) gv::savedClothes1 = e;
    SetSingle(pants.get(), PaletteColor(gv::savedClothes1));
  }
}

// Draws a colour for each garment separately and leaves the shared slots alone, so dress and shirt
// may differ. Pants keep their colour.
void RunningMan::RandomColors() {
  const int n = static_cast<int>(randomClothesColors.size());
  if (n == 0) return;
  auto any = [&] { return PaletteColor(eng::random().range(0, n)); };
  if (dress) SetSlot(dress.get(), 1, any());
  if (hat) SetSingle(hat.get(), any());
  if (shirt) SetSlot(shirt.get(), 1, any());
}

void RunningMan::ForcePosition(const vec3& _vect) { object()->setLocalPosition(_vect); }

void RunningMan::MovePetLocation(int _dir, float _spd) {
  if (!pet) return;
  // Direction 1 puts the pet at -0.489, and any other value at +0.489.
  eng::tweens(world()).move(*pet, eng::Axis::X, _dir == 1 ? -0.489f : 0.489f, _spd);
}

void RunningMan::ShowBubble() {
  if (!speechBubble) return;
  // The text is read when the bubble opens, so a change to speech during the delay from SetRunning
  // still shows.
  if (speechTxt) speechTxt->text = speech;
  auto& tw = eng::tweens(world());
  // Starting from zero lets a repeated call pop up afresh. The bubble is full after 0.3 s, begins
  // to shrink at 4 s and is gone at 4.3 s.
  speechBubble->setLocalScale(0.0f);
  tw.scale(*speechBubble, 1.0f, 0.3f).ease(Ease::OutBack);
  tw.scale(*speechBubble, 0.0f, 0.3f).ease(Ease::InBack).delay(4.0f);
}

void RunningMan::OMG() {
  // A person without a bubble leaves before the flag is set, so didOMG stays false.
  if (didOMG || !speechBubble) return;
  didOMG = true;
  if (head) head->ShowOMG();
  speech = "PLEASE HURRY!!";
  ShowBubble();
  // The eyes go back at 4 s, just as the bubble starts to shrink.
  invoke("EndOMG", 4.0f);
}

void RunningMan::EndOMG() {
  if (head) head->HideOMG();
}

void RunningMan::RotateHead() {
  if (!head) return;
  auto& tw = eng::tweens(world());
  tw.move(*head->object(), vec3(0.617f, 0.187f, -0.018f), 0.3f);
  tw.rotate(*head->object(), vec3(-123.687f, 154.451f, -57.08499f), 0.3f);
}

void RunningMan::RotateHeadLookBack() {
  if (!head) return;
  auto& tw = eng::tweens(world());
  tw.rotate(*head->object(), vec3(-168.341f, 176.99f, -75.414f), 0.3f);
  // Turning back runs from 1.5 s to 1.8 s, and the face changes when it ends.
  tw.rotate(*head->object(), vec3(-104.279f, 89.99999f, 0.0f), 0.3f).delay(1.5f);
  invoke("FinishRotateHead", 1.8f);
}

void RunningMan::FinishRotateHead() {
  if (head) head->SetHead(4);
}

void RunningMan::SetHealth() {
  if (health) health->SetHealth();
}

void RunningMan::Die() {
  // The guard keeps a second call from replaying the death and the blood.
  if (isDead) return;
  Play("Die");
  isDead = true;
  if (blood) blood->play();
  if (health) health->object()->setActive(false);
  if (auto* sticker = object()->get<ChunkSticker>()) sticker->setEnabled(true);
}

// Does not set isDead, so Die can still follow a fall.
void RunningMan::Fall() {
  Play("Fall");
  if (auto* sticker = object()->get<ChunkSticker>()) sticker->setEnabled(true);
}

void RunningMan::Sit() { Play("Sit"); }
// Standing up goes straight back to the run state; Stand is the one that idles.
void RunningMan::StandUp() { Play("Run"); }

void RunningMan::MoveToCheer(const vec3& _pos, const vec3& _rot, int _typ) {
  auto& tw = eng::tweens(world());
  tw.move(*object(), _pos, 0.4f);
  tw.rotate(*object(), _rot, 0.4f);
  // The cheer waits the 0.4 s that the move and the turn take.
  invoke(_typ != 0 ? "Cheer1" : "Cheer", 0.4f);
}

void RunningMan::Cheer() {
  Play("Cheer");
  // The random speed stays on the animator until a method such as Walk or Stand sets it back to 1.
  if (eng::Animator* a = anim()) a->speed = eng::random().range(0.8f, 1.2f);
}

void RunningMan::Cheer1() {
  Play("Cheer 1");
  if (eng::Animator* a = anim()) a->speed = eng::random().range(0.8f, 1.2f);
}

void RunningMan::SetChestMode() {
  SetCharacterDetail(defaultHead, defaultHair, -1, false);
  // Has to follow SetCharacterDetail, which would put the default face back.
  if (head) head->SetHead(7);
  Play("Chest");
}

void RunningMan::SetSafeHouseJobs(int _id) {
  // Passing false reads the "Pre" lists of saved looks; DoJob passes true and reads the residents'
  // lists.
  SetCharacterDetail(defaultHead, defaultHair, _id, false);
  // A default scale of 5 gives 3.5.
  object()->setLocalScale(defaultScale * 0.7f);
}

void RunningMan::WalkInSafeHouse() {
  eng::Object& o = *object();
  o.setLocalPosition(vec3(-2.46482f, 2.518062f, -11.43322f));
  o.setLocalEulerAngles(vec3(-6.376f, 106.595f, 17.129f));
  auto& tw = eng::tweens(world());
  tw.move(o, vec3(0.026f, 2.56f, -12.0f), 0.5f);
  // The turn starts at 0.3 s and ends at 0.5 s, together with the move and the call to EndWalkIn.
  tw.rotate(o, vec3(-17.781f, 190.151f, -4.152f), 0.2f).delay(0.3f);
  if (eng::Animator* a = anim()) a->speed = 1;
  Play("Walking");
  invoke("EndWalkIn", 0.5f);
}

void RunningMan::PetStep(const char* state) {
  if (!pet) return;
  if (auto* a = pet->get<eng::Animator>()) {
    // The swap applies to every state played here, so this controller needs "Walk" as well as
    // "Sit".
    if (petForceSit) a->setController(petForceSit);
    a->play(state);
  }
}

void RunningMan::EndWalkIn() {
  if (eng::Animator* a = anim()) a->speed = 1;
  Play(isBaby ? "StandingBaby" : "Standing");
  PetStep("Sit");
}

void RunningMan::WalkOutSafeHouse(bool _isHappy) {
  if (eng::Animator* a = anim()) a->speed = 1.5f;
  Play(_isHappy ? "Happy" : "Sad");
  if (!isDog && head) head->SetHead(_isHappy ? 7 : 3);
  // The mood plays for 1 s at speed 1.5 before Walk sets the speed back to 1.
  invoke("ContinueWalkOut", 1.0f);
}

void RunningMan::ContinueWalkOut() {
  Walk();
  auto& tw = eng::tweens(world());
  tw.move(*object(), vec3(3.018f, 2.721f, -12.321f), 0.5f).delay(0.2f);
  tw.rotate(*object(), vec3(-3.839f, 98.524f, 17.849f), 0.2f);
  // The move is over at 0.7 s; the object goes at 2 s, which is 3 s after WalkOutSafeHouse.
  invoke("FinishDestroy", 2.0f);
}

void RunningMan::FinishDestroy() { world().destroy(object()); }

void RunningMan::Walk() {
  if (eng::Animator* a = anim()) a->speed = 1;
  Play("Walking");
  PetStep("Walk");
}

void RunningMan::Stand() {
  if (eng::Animator* a = anim()) a->speed = 1;
  Play("Standing");
  PetStep("Sit");
}

void RunningMan::DoJob(int _id) {
  SetCharacterDetail(defaultHead, defaultHair, _id, true);
  Stand();
}

void RunningMan::WalkRandom() {
  auto& rng = eng::random();
  const float x = rng.range(-24.25f, -16.6f);
  const float z = rng.range(-9.22f, -2.72f);
  Walk();
  eng::Object& o = *object();
  const vec3 p = o.localPosition();
  const vec3 dir(x - p.x, 5.0f - p.y, z - p.z);
  // Normalizing a zero vector would give no usable direction, so a person already at the target
  // keeps its rotation.
  if (glm::length(dir) > 1e-5f) {
    // The turn completes at once (factor frame time x 360 is above 1 at any frame rate).
    o.setRotation(eng::lookRotation(glm::normalize(dir)));
    // Keeps only the turn about Y, less 40 degrees: a yaw of 100 becomes 60, with no tilt from the
    // height difference.
    o.setLocalEulerAngles(vec3(0.0f, o.localEulerAngles().y - 40.0f, 0.0f));
  }
  eng::tweens(world()).move(o, vec3(x, 5.0f, z), 1.0f).onComplete([this] { Stand(); });
  // Schedules itself again. The shortest pause of 2 s is longer than the 1 s walk, so the person
  // stands in between.
  invoke("WalkRandom", rng.range(2.0f, 8.0f));
}

void RunningMan::FireSalary() {
  // The label is made on the first payment and reused afterwards.
  if (!SalaryHolder) {
    eng::Object* s = world().instantiate("SalarySpam", object());
    if (!s) return;
    s->setParent(object(), false);
    SalaryHolder = s;
    if (auto* spam = s->get<SalarySpam>()) salaryTxt = spam->txt;
  }
  eng::Object& label = *SalaryHolder;
  // Angles in the parent's space, so the label does not follow the way the person faces.
  eng::Object* me = object();
  if (me->parent()) {
    label.setParent(me->parent(), true);
    label.setLocalEulerAngles(vec3(32.241f, -328.433f, -15.065f));
    label.setParent(me, true);
  }
  if (salaryTxt) salaryTxt->text = "$" + std::to_string(jobDetail._salary);
  label.setActive(true);
  // A salary of 9 gives 0.2 and 10 gives 0.3. Scale and height are set anew each time, because the
  // last run left the label shrunk and raised.
  label.setLocalScale(jobDetail._salary > 9 ? 0.3f : 0.2f);
  vec3 p = label.localPosition();
  p.y = 1.0f;
  label.setLocalPosition(p);
  auto& tw = eng::tweens(world());
  tw.move(label, eng::Axis::Y, 1.5f, 1.2f);
  // The shrinking covers the last 0.2 s of the 1.2 s rise.
  tw.scale(label, 0.0f, 0.2f).delay(1.0f);
}

// Names given to invoke, such as "ShowBubble" or "EndWalkIn", are listed here as ops; keep both
// spellings alike when renaming.
void RunningMan::describe(eng::Describer& d) {
  d.field("head", head);
  d.field("isDead", isDead);
  d.field("blood", blood);
  d.field("didOMG", didOMG);
  d.field("isDog", isDog);
  d.field("isBaby", isBaby);
  d.field("pet", pet);
  d.field("baby", baby);
  d.field("babyHead", babyHead);
  d.field("defaultHead", defaultHead);
  d.field("defaultHair", defaultHair);
  d.field("defaultHeadSitting", defaultHeadSitting);
  d.field("defaultScale", defaultScale);
  d.field("defaultSittingScale", defaultSittingScale);
  d.field("randomizeClothes", randomizeClothes);
  d.field("randomDress", randomDress);
  d.field("randomShirt", randomShirt);
  d.field("randomPants", randomPants);
  d.field("randomHat", randomHat);
  d.field("speechBubble", speechBubble);
  d.field("speech", speech);
  d.field("speechTxt", speechTxt);
  d.field("dress", dress);
  d.field("hat", hat);
  d.field("shirt", shirt);
  d.field("pants", pants);
  d.field("SalaryHolder", SalaryHolder);
  d.field("salaryTxt", salaryTxt);
  d.field("jobDetail", jobDetail);
  d.field("health", health);
  d.field("savedPath", savedPath);
  // SetRunning takes arguments, so the op goes through a wrapper that passes false for both.
  d.op("SetRunning", &RunningMan::SetRunningOp);
  d.op("SetSitting", &RunningMan::SetSitting);
  d.op("RandomColors", &RunningMan::RandomColors);
  d.op("ShowBubble", &RunningMan::ShowBubble);
  d.op("OMG", &RunningMan::OMG);
  d.op("EndOMG", &RunningMan::EndOMG);
  d.op("RotateHead", &RunningMan::RotateHead);
  d.op("RotateHeadLookBack", &RunningMan::RotateHeadLookBack);
  d.op("FinishRotateHead", &RunningMan::FinishRotateHead);
  d.op("SetHealth", &RunningMan::SetHealth);
  d.op("Die", &RunningMan::Die);
  d.op("Fall", &RunningMan::Fall);
  d.op("Sit", &RunningMan::Sit);
  d.op("StandUp", &RunningMan::StandUp);
  d.op("Cheer", &RunningMan::Cheer);
  d.op("Cheer1", &RunningMan::Cheer1);
  d.op("SetChestMode", &RunningMan::SetChestMode);
  d.op("WalkInSafeHouse", &RunningMan::WalkInSafeHouse);
  d.op("EndWalkIn", &RunningMan::EndWalkIn);
  d.op("ContinueWalkOut", &RunningMan::ContinueWalkOut);
  d.op("FinishDestroy", &RunningMan::FinishDestroy);
  d.op("Walk", &RunningMan::Walk);
  d.op("Stand", &RunningMan::Stand);
  d.op("WalkRandom", &RunningMan::WalkRandom);
  d.op("FireSalary", &RunningMan::FireSalary);
}

}  // namespace sr
