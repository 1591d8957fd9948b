#pragma once
// The small room of the safe-house hiring: each queued person walks in, waits for a job and
// walks out again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace sr {

class RunningMan;

class SafeHouse3D : public eng::ComponentT<SafeHouse3D> {
 public:
  static constexpr const char* kTypeName = "SafeHouse3D";

  eng::Ref<RunningMan> person;
  eng::Ref<eng::ParticleSystem> confetti;
  eng::Ref<eng::Object> pulser;

  // Builds queued person _id (template _person) in the room and walks them in.
  void EnterPerson(const std::string& _person, int _id);
  // The name shown for a person of a template: "Dog", a man's or a woman's name, or empty.
  static std::string NameFor(const std::string& _person);

  void Open() { object()->setActive(true); }
  void Close() { object()->setActive(false); }
  void ExitPerson(bool _isHappy);
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;

 private:
  void ExitHappy() { ExitPerson(true); }
};

}  // namespace sr
