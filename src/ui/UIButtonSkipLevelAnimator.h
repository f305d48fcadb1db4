#pragma once
// On the skip-level button: slides it in when a rewarded advertisement has loaded, out again once
// none is ready, and while it is in, wiggles it now and then to draw the eye.
#include "platform/engine/GameObject.h"

class AdsManager;
class RectTransform;

class UIButtonSkipLevelAnimator final : public UniqueBehaviour<UIButtonSkipLevelAnimator> {
public:
    // Fires once per span of time fed to it.
    class TimerForShow {
    public:
        bool Update(float deltaTime);

    private:
        float m_timeRepeatSpan = 1.0f;
        float m_timeCurrent = 0.0f;
    };

    static constexpr float SHOWN_X = -5.0f;    // anchored x of the visible spot
    static constexpr float HIDDEN_X = -260.0f; // canvas x of the pivot out of view
    static constexpr float SLIDE = 0.2f;
    static constexpr float WIGGLE_SCALE = 1.05f;
    static constexpr float WIGGLE_SCALE_TIME = 0.5f;
    static constexpr float WIGGLE_ANGLE = 25.0f;
    static constexpr float WIGGLE_TIME = 2.0f;
    static constexpr float GAP_MIN = 3.0f;
    static constexpr float GAP_MAX = 7.0f;

    bool IsShown() const { return m_shown; }
    bool IsAnimating() const { return m_isAnimating; }
    float NextTime() const { return m_nextTime; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRewardAdAvailable();
    void SlideOut();
    void StartAnimation();
    void KillTweens();

    float m_gap = 0.0f;
    float m_nextTime = 0.0f;
    bool m_isAnimating = false;
    bool m_shown = false;
    Ref<RectTransform> m_rectTransform;
    Ref<AdsManager> m_ads;
    TimerForShow m_timer;
};
