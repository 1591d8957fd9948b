// The survey and the notice that no rewarded action is ready.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/GA.h"

namespace sr {

namespace {
// N becomes part of the event name, so SurveyChoice<3> logs "SurveyChoice3". The string is static
// per instantiation and is built on the first click only. The choice is logged before the survey
// closes, and logged even if there is no survey to close.
template <int N>
void SurveyChoice(Core& c, ButtonCore*) {
  static const std::string kEvent = "SurveyChoice" + std::to_string(N);
  Haptic();
  GA::LogCustom(kEvent);
  if (auto* s = Need(c.survey, "core.survey")) s->Close();
}

constexpr CommandRow kCommands[] = {
    {Press::Click, "okNoAds",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* p = Need(c.noRewards, "core.noRewards")) p->Close();
     }},
    {Press::Click, "survey0", SurveyChoice<0>},
    {Press::Click, "survey1", SurveyChoice<1>},
    {Press::Click, "survey2", SurveyChoice<2>},
    {Press::Click, "survey3", SurveyChoice<3>},
    {Press::Click, "survey4", SurveyChoice<4>},
};
}  // namespace

// The last list, which holds reward rows for other screens, is empty because these popups only
// answer clicks.
SubsystemRows PopupRows() { return {"popups", kCommands, {}}; }

}  // namespace sr
