/*
 * Compares each square's index with the save record's street to give it state 1 (before), 2
 * (current) or 0 (after), and notes whether the current or the preceding square is a boss.
 */
#include "game/city/ProgressBarCity.h"

#include "game/core/DataManager.h"

namespace sr {

void ProgressBarCity::SetBar() {
  bossStreetActive = 0;
  bossStreetActivePrev = 0;
  const int32_t street = pd::saveData().currentStreet;
  for (int32_t i = 0; i < StreetCount(); ++i) {
    ProgressSquare* sq = progressSquares[static_cast<size_t>(i)].get();
    if (!sq) continue;
    if (i == street) {
      sq->SetSquareState(2);
      if (sq->isBoss) bossStreetActive = 1;
    } else {
      sq->SetSquareState(i < street ? 1 : 0);
    }
    // With street 3, square 2 passes this test.
    if (street == i + 1 && sq->isBoss) bossStreetActivePrev = 1;
  }
}

void ProgressBarCity::describe(eng::Describer& d) {
  d.field("progressSquares", progressSquares);
  d.field("bossStreetActive", bossStreetActive);
  d.field("bossStreetActivePrev", bossStreetActivePrev);
  d.op("SetBar", &ProgressBarCity::SetBar);
}

}  // namespace sr
