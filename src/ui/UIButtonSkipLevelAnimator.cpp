/*
 * The button moves between hidden, sliding and shown under two flags: m_isAnimating covers a slide
 * or a wiggle, m_shown changes only when a slide completes. An advertisement announcement starts
 * the slide in; Update polls for availability to start the slide out, and otherwise starts wiggles
 * at random gaps. Each movement sets the busy flag and kills earlier tweens before adding its own,
 * and its completion callback clears the flag.
 */
#include "ui/UIButtonSkipLevelAnimator.h"

#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"
#include "services/AdsManager.h"

bool UIButtonSkipLevelAnimator::TimerForShow::Update(float deltaTime)
{
    // Time past the span is dropped: 0.9 s held plus 0.3 s fires and restarts from 0, not 0.2, so
    // one long frame fires only once.
    const float sum = m_timeCurrent + deltaTime;
    if (sum >= m_timeRepeatSpan) {
        m_timeCurrent = 0.0f;
        return true;
    }
    m_timeCurrent = sum;
    return false;
}

void UIButtonSkipLevelAnimator::Start()
{
    // Zero is already past, so the first wiggle starts as soon as the button has slid in.
    m_nextTime = 0.0f;
    m_isAnimating = false;
    m_shown = false;
    m_ads = AdsManager::Instance();
    if (AdsManager* ads = m_ads.Get())
        ads->OnRewardAdAvailableEvent.Add(this, &UIButtonSkipLevelAnimator::OnRewardAdAvailable);
    m_rectTransform = GetComponent<RectTransform>();
    // The button first wakes at the first level that offers skipping; an advertisement loaded
    // before then was announced to nobody, and the next announcement may be a long way off.
    if (AdsManager* ads = m_ads.Get(); ads && ads->Provider() && ads->IsRewardAdsReady())
        OnRewardAdAvailable();
}

void UIButtonSkipLevelAnimator::OnDestroy()
{
    if (AdsManager* ads = m_ads.Get())
        ads->OnRewardAdAvailableEvent.Remove(this, &UIButtonSkipLevelAnimator::OnRewardAdAvailable);
}

void UIButtonSkipLevelAnimator::KillTweens()
{
    // The slide moves the rectangle, the wiggle its transform: the same button either way.
    if (RectTransform* rt = m_rectTransform.Get())
        Tweens::Kill(*rt);
    Tweens::Kill(transform());
}

void UIButtonSkipLevelAnimator::OnRewardAdAvailable()
{
    if (m_isAnimating || m_shown)
        return;
    RectTransform* rt = m_rectTransform.Get();
    if (!rt)
        return;
    m_isAnimating = true;
    KillTweens();
    // The tween may finish after this component is gone; the Ref then yields null and the callback
    // does nothing.
    Ref<UIButtonSkipLevelAnimator> self(this);
    Tweens::AnchorPosX(*rt, SHOWN_X, SLIDE).OnComplete([self] {
        if (UIButtonSkipLevelAnimator* a = self.Get()) {
            a->m_isAnimating = false;
            a->m_shown = true;
        }
    });
}

void UIButtonSkipLevelAnimator::SlideOut()
{
    RectTransform* rt = m_rectTransform.Get();
    if (!rt)
        return;
    m_isAnimating = true;
    KillTweens();
    // Out of view is a place on the canvas, not an offset: move the pivot there, wherever the
    // button's anchors put it.
    const PixelRect r = rt->GetCanvasRect();
    const float pivotX = r.x + r.width * rt->pivot.x;
    // Shifts the anchored position by the distance the pivot must travel on the canvas. With a
    // left edge of 20, width 100 and pivot 0.5, the pivot is at 70 and must move -330; an anchored
    // x of -5 becomes -335.
    const float targetX = rt->anchoredPosition.x + (HIDDEN_X - pivotX);
    Ref<UIButtonSkipLevelAnimator> self(this);
    Tweens::AnchorPosX(*rt, targetX, SLIDE).OnComplete([self] {
        if (UIButtonSkipLevelAnimator* a = self.Get()) {
            a->m_isAnimating = false;
            a->m_shown = false;
        }
    });
}

void UIButtonSkipLevelAnimator::Update()
{
    // The timer advances only between movements, and limits the availability query to about one a
    // second.
    if (!m_isAnimating && m_timer.Update(Time::deltaTime()) && m_shown) {
        AdsManager* ads = m_ads.Get();
        if (!ads || !ads->IsRewardAdsReady())
            SlideOut();
    }
    // The busy flag is tested again because SlideOut may just have set it, while m_shown stays
    // true until that slide ends.
    if (m_shown && !m_isAnimating && m_nextTime <= Time::time())
        StartAnimation();
}

void UIButtonSkipLevelAnimator::StartAnimation()
{
    m_isAnimating = true;
    KillTweens();
    Transform& t = transform();
    Ref<UIButtonSkipLevelAnimator> self(this);
    // Growing and shrinking back take 0.5 s each, so the scale is back to 1 well before the 2 s
    // rotation ends.
    Tweens::Scale(t, WIGGLE_SCALE, WIGGLE_SCALE_TIME).OnComplete([self] {
        if (UIButtonSkipLevelAnimator* a = self.Get())
            Tweens::Scale(a->transform(), 1.0f, WIGGLE_SCALE_TIME);
    });
    const float angle = Random::Range(-WIGGLE_ANGLE, WIGGLE_ANGLE);
    // The rotation is the longest part, so its completion ends the whole wiggle.
    Tweens::PunchRotation(t, {0.0f, 0.0f, angle}, WIGGLE_TIME, 3, 1.0f).OnComplete([self] {
        if (UIButtonSkipLevelAnimator* a = self.Get()) {
            a->m_isAnimating = false;
            a->m_gap = Random::Range(GAP_MIN, GAP_MAX);
            // The gap counts from the wiggle's end: one ending at 40 s with a gap of 5 is followed
            // by the next at 45 s.
            a->m_nextTime = Time::time() + a->m_gap;
        }
    });
}
