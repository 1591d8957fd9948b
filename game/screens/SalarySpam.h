#pragma once
// Small money pieces: the floating "$" label of a resident (filled and animated by
// RunningMan.FireSalary) and a money token that pays 2 when fired.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

class SalarySpam : public eng::ComponentT<SalarySpam> {
 public:
  static constexpr const char* kTypeName = "SalarySpam";
  eng::Ref<eng::Text> txt;
  void describe(eng::Describer& d) override { d.field("txt", txt); }
};

class MoneySpawn : public eng::ComponentT<MoneySpawn> {
 public:
  static constexpr const char* kTypeName = "MoneySpawn";
  eng::Ref<eng::Text> txt;
  eng::Ref<eng::Object> container;

  void FireMoney();
  void FinishKill();

  void describe(eng::Describer& d) override {
    d.field("txt", txt);
    d.field("container", container);
    d.op("FireMoney", &MoneySpawn::FireMoney);
    d.op("FinishKill", &MoneySpawn::FinishKill);
  }
};

}  // namespace sr
