#include "ui/UIBannerSafeAreaPanel.h"

#include "platform/engine/UiWidgets.h"
#include "services/AdsManager.h"
#include "services/AdsProvider.h"

void UIBannerSafeAreaPanel::Start()
{
    rectTransform = GetComponent<RectTransform>();
    m_ads = AdsManager::Instance();
    AdsManager* ads = m_ads.Get();
    if (!ads)
        return;
    ads->OnBannerShownEvent.Add(this, &UIBannerSafeAreaPanel::OnBannerEvent);
    // The provider shows its banner by itself once it has loaded, without the manager being asked:
    // listen to it too.
    m_provider = ads->Provider();
    if (AdsProvider* provider = m_provider.Get())
        provider->OnBannerShownEvent.Add(this, &UIBannerSafeAreaPanel::OnBannerEvent);
    // A banner already up when this panel wakes would otherwise cover it until it next changes.
    if (ads->BannerIsShown() || (m_provider && m_provider->BannerIsShown()))
        OnBannerEvent(true);
}

void UIBannerSafeAreaPanel::OnDestroy()
{
    if (AdsManager* ads = m_ads.Get())
        ads->OnBannerShownEvent.Remove(this, &UIBannerSafeAreaPanel::OnBannerEvent);
    if (AdsProvider* provider = m_provider.Get())
        provider->OnBannerShownEvent.Remove(this, &UIBannerSafeAreaPanel::OnBannerEvent);
}

void UIBannerSafeAreaPanel::OnBannerShown(bool show)
{
    if (show)
        return;
    if (RectTransform* rt = rectTransform.Get())
        rt->SetOffsetMin({0.0f, 0.0f});
}

void UIBannerSafeAreaPanel::OnBannerEvent(bool show)
{
    RectTransform* rt = rectTransform.Get();
    AdsManager* ads = m_ads.Get();
    if (show && rt && ads) {
        // The banner's height is in screen pixels; the panel is laid out in canvas units.
        const Canvas* canvas = rt->GetCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        rt->SetOffsetMin({0.0f, ads->BannerHeight() / (scale > 0.0f ? scale : 1.0f)});
    }
    OnBannerShown(show);
}
