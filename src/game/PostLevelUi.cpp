#include "game/PostLevelUi.h"

// The interface panels are not part of this scene yet; every call finds no panel.
namespace PostLevelUi {

void ShowPaintHand() {}
void HidePaintHand() {}
void ShowCurlHand() {}
void HideCurlHand() {}
void ShowFinalTap() {}
void HideFinalTap(bool) {}

} // namespace PostLevelUi
