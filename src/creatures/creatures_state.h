#pragma once
// Records of the creature tools that live in the program state and are cleared by every
// restart.

namespace zel {

struct TerrainRow {};
struct AnimalState {};
struct BehaviourProfile {};

}  // namespace zel
