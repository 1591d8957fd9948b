/*
 * Holds the single Links table, created on first use and emptied in place, so references from
 * links() stay valid.
 */
#include "game/screens/Links.h"

namespace sr {

namespace {
Links& instance() {
  static Links l;
  return l;
}
}  // namespace

Links& links() { return instance(); }
void resetLinks() { instance() = Links{}; }

}  // namespace sr
