#include "content/GameResources.h"

#include "content/Art.h"
#include "content/BoardContent.h"
#include "content/GameLayers.h"
#include "content/ManagersContent.h"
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
    // The painting bonus's blank canvas.
    Resources::RegisterSprite(Constants::SPRITE_PATH_CANVAS, Art::CanvasSprite());
    RegisterSoundResources();
}
