#pragma once
// The two rig clips, made in code.
#include <memory>

struct Clip;

namespace Clips {
// Half turn of "animatable" about its local z: from the local +x side over the top to the
// local -x side, eased in and out, 0.4 s.
std::shared_ptr<const Clip> Somersault();
// A short lean toward the swipe (local -x) about the square's far edge and back, 0.3 s.
std::shared_ptr<const Clip> Bend();
} // namespace Clips
