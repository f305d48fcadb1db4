#include "game/DesktopKeys.h"

#include "game/GameManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"

void DesktopKeys::Update()
{
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    if (Input::GetKeyUp(eKey::Z) || Input::GetKeyUp(eKey::Backspace))
        gm->DoUndo();
    if (Input::GetKeyUp(eKey::R))
        gm->RestartLevel(false);
    if (Input::GetKeyUp(eKey::N) && Service<IDevice>::Get().IsDebugBuild())
        gm->NextLevel();
}
