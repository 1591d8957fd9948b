/*
 * Provides the single shared generator, built on first use.
 */
#include "engine/core/Random.h"

namespace eng {

Random& random() {
  static Random r;
  return r;
}

}  // namespace eng
