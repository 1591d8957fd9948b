/*
 * Brings a person into the hiring room and sends them out again. EnterPerson builds the template,
 * fits it out, passes a name to the SafeHouseUI and starts the walk in; person then remembers whom
 * ExitPerson has to send out. Pulse and KillPulse work on pulser and leave the person alone.
 */
#include "game/safehouse/SafeHouse3D.h"

#include <spdlog/spdlog.h>

#include <array>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Core.h"
#include "game/core/Pulse.h"
#include "game/core/gv.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

namespace {
template <size_t N>
std::string Pick(const std::array<std::string_view, N>& names) {
  // The index is valid only if range leaves out its upper end: with N names it must give 0 to N -
  // 1.
  return std::string(names[static_cast<size_t>(eng::random().range(0, static_cast<int32_t>(N)))]);
}
}  // namespace

std::string SafeHouse3D::NameFor(const std::string& _person) {
  if (_person == "RunningDog") return "Dog";
  if (_person == "RunningMan" || _person == "RunningKid" || _person == "RunningKidDog") return Pick(gv::manNames);
  if (_person == "RunningWoman" || _person == "RunningGirl" || _person == "RunningWomanBaby")
    return Pick(gv::womanNames);
  return "";
}

void SafeHouse3D::EnterPerson(const std::string& _person, int _id) {
  spdlog::info("ENTER PERSON {}", _person);
  eng::Object* o = world().instantiate(_person, object());
  RunningMan* man = o ? o->get<RunningMan>() : nullptr;
  if (!man) {
    spdlog::error("safe house: \"{}\" is not a person template", _person);
    // A template without a RunningMan has still built an object, so that is removed, and person is
    // emptied so that ExitPerson doesn't act on the one before.
    if (o) world().destroy(o);
    person.reset();
    return;
  }
  o->setParent(object(), false);
  o->setActive(true);
  person = man;
  man->SetSafeHouseJobs(_id);
  man->savedPath = _person;
  if (!man->isDog && man->head) man->head->SetHead(1);
  const std::string name = NameFor(_person);
  if (Core* core = gv::core.get())
    if (SafeHouseUI* ui = core->safeHouse.get()) ui->SetName(name);
  man->WalkInSafeHouse();
}

void SafeHouse3D::ExitPerson(bool _isHappy) {
  if (person) person->WalkOutSafeHouse(_isHappy);
}

void SafeHouse3D::Pulse() { StandardPulse(*this, pulser.get(), 1.0f, 1.1f); }
void SafeHouse3D::KillPulse() { KillStandardPulse(*this, pulser.get(), 1.0f); }

void SafeHouse3D::describe(eng::Describer& d) {
  d.field("person", person);
  d.field("confetti", confetti);
  d.field("pulser", pulser);
  d.op("Open", &SafeHouse3D::Open);
  d.op("Close", &SafeHouse3D::Close);
  // The op passes no argument, so it is bound to ExitHappy and the person leaves happy.
  d.op("ExitPerson", &SafeHouse3D::ExitHappy);
  d.op("Pulse", &SafeHouse3D::Pulse);
  d.op("KillPulse", &SafeHouse3D::KillPulse);
}

}  // namespace sr
