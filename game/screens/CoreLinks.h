#pragma once
// Fills the link table from Core: its screens, services and the save record. The level's
// entries are filled by the running level.
namespace sr {

class Core;
void LinkScreensToCore(Core& core);
// The running level's entries (the street level's managers must be set on Core first).
void LinkScreensToLevel(Core& core);

}  // namespace sr
