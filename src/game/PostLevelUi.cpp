#include "game/PostLevelUi.h"

// The screen interface is built apart from the game flow; where this build has it, the calls go
// to its UI manager, and a scene without the manager (or without the panel) shows nothing.
#if __has_include("ui/UIManager.h")
#include "ui/UIManager.h"
#define TS_UI_MANAGER 1
#endif

namespace PostLevelUi {

#if TS_UI_MANAGER
void ShowPaintHand()
{
    if (UIManager* ui = UIManager::Instance())
        ui->ShowPaintHand();
}
void HidePaintHand()
{
    if (UIManager* ui = UIManager::Instance())
        ui->HidePaintHand();
}
void ShowCurlHand()
{
    if (UIManager* ui = UIManager::Instance())
        ui->ShowCurlHand();
}
void HideCurlHand()
{
    if (UIManager* ui = UIManager::Instance())
        ui->HideCurlHand();
}
void ShowFinalTap()
{
    if (UIManager* ui = UIManager::Instance())
        ui->ShowFinalTap();
}
void HideFinalTap(bool force)
{
    if (UIManager* ui = UIManager::Instance())
        ui->HideFinalTap(force);
}
#else
void ShowPaintHand() {}
void HidePaintHand() {}
void ShowCurlHand() {}
void HideCurlHand() {}
void ShowFinalTap() {}
void HideFinalTap(bool) {}
#endif

} // namespace PostLevelUi
