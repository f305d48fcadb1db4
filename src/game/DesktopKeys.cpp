#include "game/DesktopKeys.h"

#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "ui/UICanvasDebug.h"
#include "ui/UIManager.h"

void DesktopKeys::Update()
{
    // Keys press the interface's buttons, under the rules a finger on them would meet: a hidden or
    // covered button does nothing.
    // Most frames release no key: skip the scene walk the cover test below costs.
    if (Input::State().keysUp.empty())
        return;
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return;
    // A full-screen advertisement has the keys to itself.
    if (const Scene* scene = Scene::Active(); scene && UI::ScreenCover(*scene))
        return;
    if (Input::GetKeyUp(eKey::Z) || Input::GetKeyUp(eKey::Backspace))
        ui->PressUndoKey();
    if (Input::GetKeyUp(eKey::R))
        ui->PressRestartKey();
    // Esc that closed something is spent; with nothing to close it takes the window out of fullscreen.
    if (Input::GetKeyUp(eKey::Escape) && ui->PressCloseKey())
        Input::UseKeyUp(eKey::Escape);
    if (Input::GetKeyUp(eKey::Enter) || Input::GetKeyUp(eKey::Space))
        ui->PressConfirmKey();
    if (Input::GetKeyUp(eKey::N) && Service<IDevice>::Get().IsDebugBuild())
        if (UICanvasDebug* debug = FindObjectOfType<UICanvasDebug>(true))
            debug->OnClickNextLevel();
}
