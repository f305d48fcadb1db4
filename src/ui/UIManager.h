#pragma once
// The single controller of the screen interface: reacts to the game states, runs the button bar
// (settings, restart, undo, skip level), counts undo clicks so that every third one is paid with a
// rewarded advertisement, runs the rewarded flows for undo and skip, and opens and closes the
// dialogs and overlay panels for the rest of the game.
#include "game/Singleton.h"

class CanvasGroup;
class GameManager;
class LevelController;
class UIButton;
class UIDialogGDPR;
class UIDialogLevelComplete;
class UIDialogRateMe;
class UIDialogRateMeFeedback;
class UILevelProgress;
class UIPanelFinalTap;
class UIPanelOptions;
class UIPanelPaintTutor;
enum class eState : int32_t;

enum class eMenuState : int32_t { Main = 0, Game = 1, GameOverStart = 2, GameOverEnd = 3, Settings = 4 };

class UIManager final : public Singleton<UIManager> {
public:
    // Every click whose running count is a multiple of this is a paid undo.
    static constexpr int BUTTON_UNDO_AD_REWARD_LIMIT = 3;

    eMenuState State = eMenuState::Main;

    Ref<UIButton> btnSettings;
    Ref<UIButton> btnRestartLevel;
    Ref<UIButton> btnUndo;
    Ref<UIButton> btnSkipLevel;
    // The two halves of the button bar; each carries an opacity group.
    Ref<GameObject> groupButtonsLeft;
    Ref<GameObject> groupButtonsRight;
    // Swallows every touch while a rewarded advertisement is asked for or shown.
    Ref<GameObject> blockerForAds;
    Ref<UIDialogGDPR> panelGDPR;
    Ref<UIDialogRateMe> panelRateMe;
    Ref<UIDialogRateMeFeedback> panelRateMeFeedback;
    Ref<UIDialogLevelComplete> panelLevelComplete;
    Ref<UIPanelFinalTap> panelFinalTap;

    // Facade for the game flow; each does nothing when its panel is missing.
    void ShowGDPRDialog();
    void HideGDPRDialog();
    void ShowRateUsDialog();
    void HideRateUsDialog();
    void ShowRateUsFeedbackDialog();
    void HideRateUsFeedbackDialog();
    void ShowLevelCompleteDialog();
    void HideLevelCompleteDialog();
    void ShowGameOverEnd() { ShowLevelCompleteDialog(); }
    void ShowPaintHand();
    void HidePaintHand();
    void ShowCurlHand();
    void HideCurlHand();
    void ShowFinalTap();
    void HideFinalTap(bool force);
    void NextLevel();

    void ShowMenuButtons();
    void HideMenuButtons();
    void ShowGameOverStart();
    void ShowGameMenu();
    void ShowButton(bool show, UIButton* button);
    void UpdateButtonUndo();
    void ShowBlocker();
    void HideBlocker();

    void OnClickUndo();
    void OnClickSkipLevel();
    void OnClickSettings();
    void OnClickRestart();

    // Desktop keys, through the same paths as fingers: a key presses a button only where a tap on it
    // would. Each returns whether it did something.
    bool PressUndoKey();
    bool PressRestartKey();
    // Esc: closes the feedback or rate-us dialog, else the options. The consent and level-complete
    // dialogs are the only way on, so Esc leaves them open.
    bool PressCloseKey();
    // Enter or Space: the open dialog's main button (accept, OK, next level).
    bool PressConfirmKey();

    int UndoCounter() const { return m_undoCounter; }
    UIPanelOptions* Options() const { return m_panelOptions.Get(); }
    UILevelProgress* LevelProgress() const { return m_levelProgress.Get(); }
    UIPanelPaintTutor* PaintTutor() const { return m_panelTutorPaint.Get(); }
    // Some dialog (or the ads blocker) covers the game.
    bool IsModalOpen() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameStateChange(eState state);
    void OnStateChangedSettings(bool open);
    void OnCompleteRewardForUndo(bool result);
    void OnCompleteRewardForSkipLevel(bool result);
    void OnRewardAdAvailable();
    void OnRewardDisplayed(bool result);
    void OnTurnEnd();
    void FadeButtonGroups(float alpha, float duration);
    GameManager* Manager();

    Ref<UIPanelOptions> m_panelOptions;
    Ref<UILevelProgress> m_levelProgress;
    Ref<UIPanelPaintTutor> m_panelTutorPaint;
    Ref<GameManager> m_gm;
    Ref<LevelController> m_lvlController;
    int m_undoCounter = 0;
    Ref<CanvasGroup> m_canvasSkipLevel;
    int m_turnEndToken = 0;
    bool m_subscribedToAds = false;
};
