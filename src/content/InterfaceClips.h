#pragma once
// The interface's animation clips, made in code: the dialogs' "show", "hide" and "idle" states
// (children "dim" and "card" of the dialog, each with an opacity group) and the hint hands.
#include <memory>

struct Clip;

namespace InterfaceClips {
// Dim fades in, the card pops up from a little smaller with a soft overshoot.
std::shared_ptr<const Clip> DialogShow();
// Dim and card fade out, the card sinks back a little.
std::shared_ptr<const Clip> DialogHide();
// The hidden pose.
std::shared_ptr<const Clip> DialogIdle();
// A finger tapping (looping), for the tap-to-continue hand at path "hand".
std::shared_ptr<const Clip> HandTap();
// A spraying zigzag (looping), for the paint hint at path "hand".
std::shared_ptr<const Clip> HandPaint();
// A corner dragged across (looping), for the page-curl hint at path "hand".
std::shared_ptr<const Clip> HandCurl();
} // namespace InterfaceClips
