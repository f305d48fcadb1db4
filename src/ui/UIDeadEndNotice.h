#pragma once
// When a board has no legal move left, says so ("No moves left") and makes the undo and restart
// buttons pulse, until the next undo or restart gives the player moves again.
#include "platform/engine/GameObject.h"

#include <vector>

class CanvasGroup;
class LevelController;
class LevelData;
enum class eState : int32_t;

class UIDeadEndNotice final : public UniqueBehaviour<UIDeadEndNotice> {
public:
    static constexpr float FADE = 0.3f;
    static constexpr float PULSE = 1.1f; // seconds per pulse of a ring

    // The line that says it; carries an opacity group.
    Ref<GameObject> notice;
    // Rings behind the buttons that can get the player out; each carries an image.
    std::vector<Ref<GameObject>> pulseRings;

    bool IsShown() const { return m_shown; }
    // Whether any stack of the board can be flipped onto a neighbour.
    static bool HasLegalMove(const LevelData& board);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStateChanged(eState state);
    void Show();
    void Hide();

    Ref<LevelController> m_levelController;
    int m_turnEndToken = 0;
    int m_stateToken = 0;
    bool m_checkPending = false;
    bool m_shown = false;
};
