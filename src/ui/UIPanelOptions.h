#pragma once
// The drop-down of the settings gear: vibration (where the device can vibrate) and sound switches,
// the rate-us entry and the version text, unfolded and folded with short staggered animations.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <vector>

class CanvasGroup;
class RectTransform;
class UIButton;
class UIText;
class UIToggleButton;

class UIPanelOptions final : public UniqueBehaviour<UIPanelOptions> {
public:
    // True when the panel starts opening, false when its closing animation reaches its last step.
    Event<bool> OnChangePanelStateEvent;

    // The background that grows and shrinks; carries an opacity group.
    Ref<RectTransform> trImageBG;
    // The gear the animation scales and turns (its clicks belong to the UI manager).
    Ref<UIButton> btnSettings;
    Ref<UIToggleButton> btnSound;
    Ref<UIToggleButton> btnVibro; // none on devices that cannot vibrate
    Ref<UIButton> btnRateUs;
    // Carries an opacity group.
    Ref<UIText> txtVersion;

    // Width of the background and height of one entry row, in canvas units.
    static constexpr float BG_SIZE = 160.0f;

    void ShowButtons();
    void HidePanel();
    bool IsOpen() const { return m_isBtnsShown; }
    int EntryCount() const { return static_cast<int>(m_btnsList.size()); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();
    void KillTweens();
    void OnSoundClicked(bool value);
    void OnVibroClicked(bool value);
    void OnRateUsClicked();

    std::vector<Ref<CanvasGroup>> m_btnsList;
    bool m_isBtnsShown = true;
    Ref<RectTransform> m_rectTransform;
    float m_bgSize = BG_SIZE;
    int m_rateUsToken = 0;
};
