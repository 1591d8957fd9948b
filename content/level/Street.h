#pragma once
// The street: chunk templates, the mountains, and the registration of every template of the
// street level.
#include <string>
#include <vector>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr::content {

// Chunk templates in the order the scenery manager lays them out.
std::vector<std::string> StreetChunkNames();

// Registers the street chunk templates ("StreetChunk0" ...).
void RegisterChunkTemplates();

// Registers the level template, the chunks, the zombies, their effects, the guns and the
// vehicles. Safe to call more than once.
void RegisterLevelContent();

// A still slab under the whole street (a child of parent, at the scenery root's origin).
eng::Object* BuildGround(eng::World& w, eng::Object* parent);

// The far mountains, a child of parent (the street scenery root).
eng::Object* BuildMountains(eng::World& w, eng::Object* parent);

// Street geometry constants shared by the templates (street frame: x along the street towards
// the player, z across, y up).
inline constexpr float kGroundY = -5.5f;
inline constexpr float kRoadHalfWidth = 5.2f;
inline constexpr float kFacadeZ = 14.3f;  // window zombies jump out at 14.64
// The scenery root: at world z 150, turned to face the vehicle, so the chunks' local -z (the
// way they move) is world +z, away from the vehicle and down the street.
inline constexpr float kSceneryZ = 150.0f;
inline constexpr float kSceneryYaw = 180.0f;
// The main camera inside its rig (the rig carries the street pose, Core::kStreetCamPos/Rot),
// and its vertical field of view.
inline constexpr float kCameraInRigYaw = -90.0f;
inline constexpr float kCameraFov = 60.0f;
// In a chunk's own frame the road is at y -1.94: a flyer that dies over a chunk sticks to it and
// drops to that height. The scenery root is lowered so that the road still lies at kGroundY.
inline constexpr float kChunkRoadY = -1.94f;
inline constexpr float kSceneryY = kGroundY - kChunkRoadY;
// The chunk's sticky band reaches from the road up over the flyers' heights (up to 1.46 above
// the road), so a body that dies in the air finds the chunk under it.
inline constexpr float kStickyBandHeight = 2.0f;

}  // namespace sr::content
