// The survivor's question: a kind and a harsh answer.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/survivors/SaveQuestion.h"

namespace sr {

namespace {
// The buzz comes first and happens even when Need finds no question; the answer is then skipped.
constexpr CommandRow kCommands[] = {
    {Press::Click, "saveQuestion0",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* q = Need(c.saveQuestion, "core.saveQuestion")) q->SelectAnswer0();
     }},
    {Press::Click, "saveQuestion1",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* q = Need(c.saveQuestion, "core.saveQuestion")) q->SelectAnswer1();
     }},
};
}  // namespace

// Groups both rows under "questions" and leaves the last member empty.
SubsystemRows QuestionRows() { return {"questions", kCommands, {}}; }

}  // namespace sr
