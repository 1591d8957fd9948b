/*
 * Reads the direction from the object's forward axis and finds the sun by component lookup.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace eng {

vec3 Light::direction() const { return object()->forward(); }

Light* Light::sun(const World& world) { return world.findComponent<Light>(); }

}  // namespace eng
