#include "content/GameLayers.h"

#include "game/Constants.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"

void RegisterGameLayers()
{
    // Back to front. While painting: the silhouette under the paint, the splats, the stencil over
    // them. While peeling: the coloured silhouette under the sheet, the sheet, the over-spray lying
    // on the sheet, and the sheet's turned-back corner on top. The spray can above all of it.
    SortingLayers::Register({
        Constants::SORTING_LAYER_BACKGROUND,
        SortingLayers::DEFAULT,
        Constants::SORTING_LAYER_PAINT_BACKGROUND,
        Constants::SORTING_LAYER_PAINT_SPLATS,
        Constants::SORTING_LAYER_PAINT_OVERLAY,
        Constants::SORTING_LAYER_CURLEFFECT_HOLE,
        Constants::SORTING_LAYER_CURLEFFECT_FRONT,
        Constants::SORTING_LAYER_CURLEFFECT_PAINT,
        Constants::SORTING_LAYER_CURLEFFECT_BACK,
        Constants::SORTING_LAYER_PAINT_TOOL,
    });
    Layers::Register({
        {8, Constants::LAYER_CELLS},
        {9, Constants::LAYER_EASEL},
        {10, Constants::LAYER_PAINT},
        {11, Constants::LAYER_EFFECTS},
        {12, Constants::LAYER_PAINT_MEASURE},
        {13, Constants::LAYER_PAINT_BAKE},
    });
}
