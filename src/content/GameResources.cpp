#include "content/GameResources.h"

#include "content/BoardContent.h"
#include "content/CelebrationContent.h"
#include "content/GameLayers.h"
#include "content/ManagersContent.h"
#include "content/PaintContent.h"
#include "game/BuildVersion.h"
#include "game/Constants.h"
#include "platform/engine/Resources.h"

void RegisterGameResources()
{
    // Before any template: the cell template is put on its physics layer by name.
    RegisterGameLayers();
    if (Resources::LoadTemplate(Constants::PREFAB_CELL))
        return;
    RegisterBuildNumberResource();
    RegisterBoardResources();
    RegisterSoundResources();
    RegisterPaintResources();
    RegisterCelebrationResources();
}
