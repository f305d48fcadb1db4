#pragma once
// An ad-mediation SDK the test drives by hand: it initialises at once, a rewarded load finishes
// when the test says (or at once with autoLoad), and a rewarded show stays open until the test
// ends it, watched through or closed early.
#include "platform/engine/MediationSdk.h"

#include <string>

class ScriptedMediationSdk final : public IMediationSdk {
public:
    bool autoLoad = false; // every rewarded load succeeds at once
    int rewardShows = 0;
    bool rewardOpen = false;

    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override { OnSdkInitializedEvent.Raise(MediationSdkConfiguration{"", true}); }
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string& id) override { OnInterstitialDisplayFailedEvent.Raise(id, -1); }
    void LoadRewardedAd(const std::string& id) override
    {
        m_rewardId = id;
        m_loading = true;
        if (autoLoad)
            FinishRewardLoad();
    }
    bool IsRewardedAdReady(const std::string&) const override { return m_rewardReady; }
    void ShowRewardedAd(const std::string& id) override
    {
        ++rewardShows;
        m_rewardReady = false;
        rewardOpen = true;
        OnRewardedAdDisplayedEvent.Raise(id);
    }
    void CreateBanner(const std::string&, eBannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void SetMuted(bool) override {}

    // The pending rewarded load succeeds.
    void FinishRewardLoad()
    {
        if (!m_loading)
            return;
        m_loading = false;
        m_rewardReady = true;
        OnRewardedAdLoadedEvent.Raise(m_rewardId);
    }
    // The open rewarded show ends: watched through (the reward, then hidden) or closed early.
    void EndReward(bool watched)
    {
        if (!rewardOpen)
            return;
        rewardOpen = false;
        if (watched)
            OnRewardedAdReceivedRewardEvent.Raise(m_rewardId, "reward", 1);
        OnRewardedAdHiddenEvent.Raise(m_rewardId);
    }
    // The loaded advertisement expires unseen.
    void ExpireReward() { m_rewardReady = false; }

private:
    std::string m_rewardId;
    bool m_loading = false;
    bool m_rewardReady = false;
};
