#include "content/GameLayers.h"

#include "game/Constants.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"

void RegisterGameLayers()
{
    // Back to front: the easel's background draws under the paint splats, its overlay over them and
    // over the page curl.
    SortingLayers::Register({
        Constants::SORTING_LAYER_BACKGROUND,
        SortingLayers::DEFAULT,
        Constants::SORTING_LAYER_PAINT_BACKGROUND,
        Constants::SORTING_LAYER_PAINT_SPLATS,
        Constants::SORTING_LAYER_CURLEFFECT_PAINT,
        Constants::SORTING_LAYER_CURLEFFECT_HOLE,
        Constants::SORTING_LAYER_CURLEFFECT_BACK,
        Constants::SORTING_LAYER_CURLEFFECT_FRONT,
        Constants::SORTING_LAYER_PAINT_OVERLAY,
    });
    Layers::Register({
        {8, Constants::LAYER_CELLS},
        {9, Constants::LAYER_EASEL},
        {10, Constants::LAYER_PAINT},
        {11, Constants::LAYER_EFFECTS},
    });
}
