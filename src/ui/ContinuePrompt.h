#pragma once
// Until the level-complete dialog exists, the end of a won level's celebration offers the next
// level with a plain prompt: a tap anywhere (or Enter / Space) continues.
#include "platform/engine/GameObject.h"

class CanvasGroup;
class GameManager;
enum class eState : int32_t;

class ContinuePrompt final : public UniqueBehaviour<ContinuePrompt> {
public:
    static constexpr float SHOW_DELAY = 0.2f;

    // The prompt's panel (a full-screen catcher with its text); hidden until a celebration ends.
    Ref<GameObject> panel;
    Ref<CanvasGroup> group;

    bool IsShown() const { return m_shown; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStateChanged(eState state);
    void Show();
    void Continue();

    Ref<GameManager> m_gm;
    int m_stateToken = 0;
    bool m_won = false;
    bool m_shown = false;
    float m_wonFor = 0.0f;
};
