#pragma once
// The screen panels the post-level sequence and the painting ask for: the paint and curl hint
// hands and the tap-to-continue panel. They go through the UI manager; a panel the scene lacks
// makes its call do nothing.
namespace PostLevelUi {

void ShowPaintHand();
void HidePaintHand();
void ShowCurlHand();
void HideCurlHand();
void ShowFinalTap();
void HideFinalTap(bool force);

} // namespace PostLevelUi
