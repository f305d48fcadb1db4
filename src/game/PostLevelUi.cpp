#include "game/PostLevelUi.h"

// A scene without the UI manager (a test's, a tool's) shows nothing; the manager itself does
// nothing for a panel its scene lacks.
#include "ui/UIManager.h"

namespace PostLevelUi {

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

} // namespace PostLevelUi
