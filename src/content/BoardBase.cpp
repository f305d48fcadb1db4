/*
 * Lays one flat tile under each cell of the current board. Each LateUpdate compares the
 * controller's board serial and cell count with those last shown, and goes on only when one has
 * changed. Tiles are kept in a pool that grows to the largest board so far.
 */
#include "content/BoardBase.h"

#include "board/Cell.h"
#include "board/LevelController.h"
#include "content/Art.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

void BoardBase::LateUpdate()
{
    // Without a controller both values fall to 0, which hides the tiles of an earlier board.
    LevelController* lc = levelController.Get();
    const LevelData* board = lc ? lc->Board() : nullptr;
    const uint64_t serial = lc ? lc->BoardSerial() : 0;
    const size_t count = board ? board->Cells().size() : 0;
    // Boards change only when a level is built; compare cheaply and rebuild then.
    if (serial == m_shownSerial && count == m_shownCount)
        return;
    m_shownSerial = serial;
    m_shownCount = count;
    for (size_t i = 0; i < count; ++i) {
        if (i == m_tiles.size()) {
            GameObject* tile = gameObject()->scene().CreateObject("tile", &transform());
            auto* r = tile->AddComponent<MeshRenderer>();
            r->mesh = Art::BoardTileMesh();
            r->material = Art::BoardTileMaterial();
            r->castShadows = false;
            m_tiles.emplace_back(tile);
        }
        GameObject* tile = m_tiles[i].Get();
        const Cell* cell = board->Cells()[i].Get();
        if (!tile || !cell)
            continue;
        tile->SetActive(true);
        const GridPos p = cell->Position();
        // Grid y becomes world z, since the board lies flat.
        tile->transform().SetPosition({static_cast<float>(p.x), -0.002f, static_cast<float>(p.y)});
    }
    // Surplus tiles are switched off, not destroyed, so a larger board can use them again.
    for (size_t i = count; i < m_tiles.size(); ++i)
        if (GameObject* tile = m_tiles[i].Get())
            tile->SetActive(false);
}
