#pragma once
// The quiet squares under the board: one tile wherever the current board has a cell. Kept apart
// from the cells so a refused stack leans without lifting its square.
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <vector>

class LevelController;

class BoardBase final : public UniqueBehaviour<BoardBase> {
public:
    Ref<LevelController> levelController;

    void LateUpdate() override;

private:
    std::vector<Ref<GameObject>> m_tiles;
    uint64_t m_shownSerial = 0;
    size_t m_shownCount = 0;
};
