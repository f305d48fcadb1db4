#pragma once
// A test-mode ad-mediation SDK: everything the game asks of the real one, with no network. Loads
// finish after a delay of game time and succeed (or fail, as its settings script); a show is a
// full-screen "Test advertisement" drawn by the game above everything, with a countdown (5 s for an
// interstitial, 10 s for a rewarded video) and a close button once it ends. A rewarded video
// watched to the end reports its reward, then hidden; one closed early (Esc) earns nothing. While
// a show is up it takes every touch and key but its close button and Esc. The banner is a strip of
// 50 points at the bottom centre. Each show starts with a short chime, unless muted.
#include "platform/engine/MediationSdk.h"
#include "platform/engine/Object.h"
#include "platform/sdk/TestAdOverlay.h"
#include "platform/sdk/TestAdsConfig.h"

#include <memory>
#include <optional>
#include <random>
#include <string>

struct AudioClip;
class SdkFrameHook;

class TestMediationSdk final : public IMediationSdk {
public:
    static constexpr float INTERSTITIAL_SECONDS = 5.0f;
    static constexpr float REWARDED_SECONDS = 10.0f;
    // A banner that failed to load tries again by itself after this long.
    static constexpr float BANNER_RETRY_SECONDS = 10.0f;
    static constexpr float BANNER_HEIGHT_POINTS = 50.0f;

    // Error codes of the failure notifications.
    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_SCRIPTED = -1;
    static constexpr int ERROR_NOT_INITIALIZED = -5;
    static constexpr int ERROR_INVALID_AD_UNIT = -6;
    static constexpr int ERROR_NO_NETWORK = -1009;
    static constexpr int ERROR_NOT_READY = -24;
    static constexpr int ERROR_ALREADY_SHOWING = -23;

    explicit TestMediationSdk(TestAdsConfig config = {});
    ~TestMediationSdk() override;
    TestMediationSdk(const TestMediationSdk&) = delete;
    TestMediationSdk& operator=(const TestMediationSdk&) = delete;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, eBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetMuted(bool muted) override;

    TestAdsConfig& Config() { return m_config; }
    bool IsInitialized() const { return m_initialized; }
    // The full-screen format on screen, if any.
    std::optional<eTestAdFormat> Showing() const;
    float CountdownLeft() const { return m_countdown; }
    bool CanClose() const { return Showing() && m_countdown <= 0.0f; }
    // What the close button and Esc do.
    void Close();
    bool IsMuted() const { return m_muted; }
    // Created, loaded and asked to show.
    bool IsBannerVisible() const { return m_banner.loaded && m_banner.shown; }
    int LoadRequests(eTestAdFormat format) const { return m_loadRequests[static_cast<int>(format)]; }

    // The sound each show starts with.
    static std::shared_ptr<const AudioClip> Chime();

private:
    enum class eLoad { None, Loading, Loaded };
    struct FullScreenAd {
        std::string adUnitId;
        eLoad state = eLoad::None;
        float timer = 0.0f;
    };
    struct BannerAd {
        std::string adUnitId;
        bool created = false;
        bool loading = false;
        bool loaded = false;
        bool shown = false;
        float timer = 0.0f;
    };

    void Advance(float deltaTime);
    void Load(eTestAdFormat format, const std::string& adUnitId);
    void FinishLoad(eTestAdFormat format);
    void FinishBannerLoad();
    // 0 when the load fills, else the error code of its failure.
    int LoadOutcome(eTestAdFormat format, const std::string& adUnitId);
    void Show(eTestAdFormat format, const std::string& adUnitId);
    void ReportDisplayFailed(eTestAdFormat format, const std::string& adUnitId, int code);
    void Click();
    void EnsureHost();
    void OnHostGone();
    void RefreshBanner();
    FullScreenAd& Ad(eTestAdFormat format) { return m_ads[static_cast<int>(format)]; }
    const FullScreenAd& Ad(eTestAdFormat format) const { return m_ads[static_cast<int>(format)]; }

    TestAdsConfig m_config;
    std::mt19937_64 m_random;
    std::string m_key;
    bool m_initializing = false;
    bool m_initialized = false;
    bool m_muted = false;
    FullScreenAd m_ads[2];
    BannerAd m_banner;
    int m_loadRequests[TestAdsConfig::FORMAT_COUNT] = {0, 0, 0};

    std::optional<eTestAdFormat> m_showing;
    std::string m_showingId;
    float m_countdown = 0.0f;
    bool m_rewarded = false;

    Ref<SdkFrameHook> m_host;
    TestAdOverlay m_overlay;
    // The scene's callbacks (frame hook, buttons) may outlive this SDK; they check this first.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
