#pragma once
// Keeps a panel clear of the banner advertisement at the bottom of the screen: lifted above the
// banner while it shows, back down to the bottom when it hides.
#include "platform/engine/GameObject.h"

class AdsManager;
class AdsProvider;
class RectTransform;

class UIBannerSafeAreaPanel final : public UniqueBehaviour<UIBannerSafeAreaPanel> {
public:
    Ref<RectTransform> rectTransform;

    // Called when the banner has been shown (true) or hidden (false): hidden puts the panel's
    // lower-left offset back to zero.
    void OnBannerShown(bool show);

    void Start() override;
    void OnDestroy() override;

private:
    // The ads manager's banner notification: lifts the panel while the banner shows.
    void OnBannerEvent(bool show);

    Ref<AdsManager> m_ads;
    Ref<AdsProvider> m_provider;
};
