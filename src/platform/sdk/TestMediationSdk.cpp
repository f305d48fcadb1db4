/*
 * Initialisation and loads only record a state and a timer; the hook object in the active scene
 * then calls Advance each frame, which finishes them and raises their events. Show takes a loaded
 * advertisement, holds the game's input and opens the overlay; Advance runs its countdown and
 * grants the reward, and Close ends it. m_showing is the gate for all of this: while it is set no
 * second show starts, and neither full-screen format reports ready. Because the hook goes with its
 * scene, calls that need frames go through EnsureHost first, which rebuilds it and the overlay.
 */
#include "platform/sdk/TestMediationSdk.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/MaskedKey.h"
#include "platform/sdk/SdkFrameHook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* LOG_PREFIX = "TEST MEDIATION SDK: ";
constexpr float CHIME_VOLUME = 0.5f;
constexpr float BASE_DPI = 160.0f;

std::string Name(eTestAdFormat format) { return TestAdsConfig::FormatName(format); }

const char* Reason(int code)
{
    switch (code) {
    case TestMediationSdk::ERROR_NO_FILL: return "no fill";
    case TestMediationSdk::ERROR_SCRIPTED: return "scripted failure";
    case TestMediationSdk::ERROR_NOT_INITIALIZED: return "SDK not initialised";
    case TestMediationSdk::ERROR_INVALID_AD_UNIT: return "no ad unit id";
    case TestMediationSdk::ERROR_NO_NETWORK: return "no network";
    case TestMediationSdk::ERROR_NOT_READY: return "nothing loaded";
    case TestMediationSdk::ERROR_ALREADY_SHOWING: return "another advertisement is on screen";
    default: return "error";
    }
}

} // namespace

// The copied config is also working state, since its scripted failure counts are used up as loads
// and shows fail. Seeding the generator from it makes the fill draws repeatable.
TestMediationSdk::TestMediationSdk(TestAdsConfig config) : m_config(config), m_random(config.seed) {}

TestMediationSdk::~TestMediationSdk()
{
    Input::Release(this);
    if (SdkFrameHook* hook = m_host.Get()) {
        // Both callbacks go first, otherwise destroying the object would report back into an SDK
        // that is itself being torn down.
        hook->onUpdate = nullptr;
        hook->onDestroy = nullptr;
        hook->gameObject()->scene().Destroy(hook->gameObject());
    }
}

std::shared_ptr<const AudioClip> TestMediationSdk::Chime()
{
    // Two soft bell tones, a fifth apart: an advertisement is starting.
    static const std::shared_ptr<const AudioClip> clip = [] {
        auto c = std::make_shared<AudioClip>();
        c->name = "test_ad_chime";
        const int n = c->sampleRate * 35 / 100;
        c->samples.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(c->sampleRate);
            const float second =
                t > 0.12f ? std::sin(2.0f * 3.14159265f * 1174.7f * t) * std::exp(-(t - 0.12f) * 12.0f) : 0.0f;
            const float first = std::sin(2.0f * 3.14159265f * 784.0f * t) * std::exp(-t * 14.0f);
            const float attack = std::min(1.0f, t / 0.003f);
            c->samples[static_cast<size_t>(i)] = 0.35f * attack * (first + second);
        }
        return c;
    }();
    return clip;
}

// ---- the frame thread --------------------------------------------------------------------

void TestMediationSdk::EnsureHost()
{
    // Callers may repeat this freely. When no scene exists it leaves m_host empty, so a later call
    // tries again and pending timers simply wait.
    if (m_host)
        return;
    SdkFrameHook* hook = SdkFrameHook::Create("TestMediationSdk");
    if (!hook)
        return;
    // The callbacks hold a plain `this`; the weak pointer tells them whether the SDK still exists.
    std::weak_ptr<int> alive = m_alive;
    hook->onUpdate = [this, alive] {
        if (!alive.expired())
            Advance(Time::deltaTime());
    };
    hook->onDestroy = [this, alive] {
        if (!alive.expired())
            OnHostGone();
    };
    m_host = hook;
    m_overlay.Build(
        *hook->gameObject(),
        [this, alive] {
            if (!alive.expired())
                Close();
        },
        [this, alive] {
            if (!alive.expired())
                Click();
        });
    // A freshly built overlay starts hidden, so a banner that was visible in the previous scene
    // has to be put back.
    RefreshBanner();
}

void TestMediationSdk::OnHostGone()
{
    // The scene went with the advertisement on screen: nobody is left to tell.
    m_host.Reset();
    // No hidden event is raised here. Loaded advertisements and the banner's state survive, so
    // only the running show is lost.
    if (m_showing) {
        m_showing.reset();
        Input::Release(this);
    }
}

void TestMediationSdk::Advance(float deltaTime)
{
    // Must come before the load timers: a load that runs out on this same frame would otherwise
    // fail as not initialised.
    if (m_initializing) {
        m_initializing = false;
        m_initialized = true;
        Log::Info(std::string(LOG_PREFIX) + "initialised with key " + MaskedKey(m_key));
        OnSdkInitializedEvent.Raise(MediationSdkConfiguration{"ZZ", true});
    }
    for (eTestAdFormat format : {eTestAdFormat::Interstitial, eTestAdFormat::Rewarded}) {
        FullScreenAd& ad = Ad(format);
        // The timer runs only in the Loading state, and the state changes in FinishLoad, so each
        // load finishes once. With a delay of 0 it still waits for the next frame.
        if (ad.state == eLoad::Loading && (ad.timer -= deltaTime) <= 0.0f)
            FinishLoad(format);
    }
    if (m_banner.loading && (m_banner.timer -= deltaTime) <= 0.0f)
        FinishBannerLoad();

    if (m_showing) {
        // Remembering whether time was left catches the one frame on which the countdown reaches
        // 0: 0.01 s left and a 0.016 s frame clamp to 0 and grant the reward. Later frames start
        // at 0 and do not.
        const bool wasCounting = m_countdown > 0.0f;
        m_countdown = std::max(0.0f, m_countdown - deltaTime);
        m_overlay.SetCountdown(m_countdown, *m_showing);
        if (wasCounting && m_countdown <= 0.0f && *m_showing == eTestAdFormat::Rewarded && !m_rewarded) {
            m_rewarded = true;
            Log::Info(std::string(LOG_PREFIX) + "reward received");
            OnRewardedAdReceivedRewardEvent.Raise(m_showingId, "test reward", 1);
        }
        const std::vector<eKey>& keys = Input::State().keysUp;
        // m_showing is tested again because reward listeners have just run. Escape does not wait
        // for the countdown, so a rewarded advertisement can be closed this way without its
        // reward.
        if (m_showing && std::find(keys.begin(), keys.end(), eKey::Escape) != keys.end()) {
            Input::State().keysUsed.push_back(eKey::Escape); // a fullscreen window stays fullscreen
            Close();
        }
    }
    // Repeated each frame so that the strip follows a change in screen density.
    RefreshBanner();
}

// ---- initialisation ----------------------------------------------------------------------

void TestMediationSdk::SetSdkKey(const std::string& key) { m_key = key; }

void TestMediationSdk::InitializeSdk()
{
    if (m_initialized || m_initializing)
        return;
    if (m_key.empty()) {
        Log::Warning(std::string(LOG_PREFIX) + "no SDK key; not initialising");
        return;
    }
    // Reported on the next frame, as a real SDK reports from its own thread.
    m_initializing = true;
    // If there is no scene yet, the request stays pending and completes once any later call
    // creates the hook.
    EnsureHost();
}

// ---- loading -----------------------------------------------------------------------------

void TestMediationSdk::LoadInterstitial(const std::string& adUnitId) { Load(eTestAdFormat::Interstitial, adUnitId); }
void TestMediationSdk::LoadRewardedAd(const std::string& adUnitId) { Load(eTestAdFormat::Rewarded, adUnitId); }

// Each format has one slot. Repeating the same id is counted but otherwise ignored, while a
// different id discards what the slot held, even a finished load, and starts the delay afresh.
void TestMediationSdk::Load(eTestAdFormat format, const std::string& adUnitId)
{
    ++m_loadRequests[static_cast<int>(format)];
    FullScreenAd& ad = Ad(format);
    if (ad.state != eLoad::None && ad.adUnitId == adUnitId)
        return; // already loading or loaded
    ad.adUnitId = adUnitId;
    ad.state = eLoad::Loading;
    ad.timer = m_config.loadDelay;
    EnsureHost();
}

// Returns 0 for success. The order matters: a load before initialisation or without an id does not
// use up a scripted failure, and a scripted failure does not use up a random draw, so the seeded
// sequence stays in step.
int TestMediationSdk::LoadOutcome(eTestAdFormat format, const std::string& adUnitId)
{
    int& scripted = m_config.loadFailures[static_cast<int>(format)];
    if (m_config.off || !m_initialized)
        return ERROR_NOT_INITIALIZED;
    if (adUnitId.empty())
        return ERROR_INVALID_AD_UNIT;
    if (scripted > 0) {
        --scripted;
        return ERROR_SCRIPTED;
    }
    if (Service<IDevice>::Get().Reachability() == eReachability::NotReachable)
        return ERROR_NO_NETWORK;
    // The draw lies from 0 up to but not including 1, so a rate of 0 refuses every load, and a
    // rate of 1 skips the draw. At 0.5, a draw of 0.5 or more is no fill.
    if (m_config.fillRate < 1.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random) >= m_config.fillRate)
        return ERROR_NO_FILL;
    return 0;
}

void TestMediationSdk::FinishLoad(eTestAdFormat format)
{
    FullScreenAd& ad = Ad(format);
    // Copied because a listener may start the next load from inside the event and overwrite the
    // slot's id. The state is settled before raising for the same reason: a retry with the same id
    // is ignored unless the slot is back at None.
    const std::string id = ad.adUnitId;
    const int code = LoadOutcome(format, id);
    if (code != 0) {
        ad.state = eLoad::None;
        Log::Info(std::string(LOG_PREFIX) + Name(format) + " load failed (" + Reason(code) + ")");
        if (format == eTestAdFormat::Interstitial)
            OnInterstitialLoadFailedEvent.Raise(id, code);
        else
            OnRewardedAdLoadFailedEvent.Raise(id, code);
        return;
    }
    ad.state = eLoad::Loaded;
    if (format == eTestAdFormat::Interstitial)
        OnInterstitialLoadedEvent.Raise(id);
    else
        OnRewardedAdLoadedEvent.Raise(id);
}

bool TestMediationSdk::IsInterstitialReady(const std::string& adUnitId) const
{
    const FullScreenAd& ad = Ad(eTestAdFormat::Interstitial);
    return ad.state == eLoad::Loaded && ad.adUnitId == adUnitId && !m_showing;
}

bool TestMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const
{
    const FullScreenAd& ad = Ad(eTestAdFormat::Rewarded);
    return ad.state == eLoad::Loaded && ad.adUnitId == adUnitId && !m_showing;
}

// ---- full-screen shows -------------------------------------------------------------------

void TestMediationSdk::ShowInterstitial(const std::string& adUnitId) { Show(eTestAdFormat::Interstitial, adUnitId); }
void TestMediationSdk::ShowRewardedAd(const std::string& adUnitId) { Show(eTestAdFormat::Rewarded, adUnitId); }

std::optional<eTestAdFormat> TestMediationSdk::Showing() const { return m_showing; }

void TestMediationSdk::ReportDisplayFailed(eTestAdFormat format, const std::string& adUnitId, int code)
{
    Log::Info(std::string(LOG_PREFIX) + Name(format) + " failed to display (" + Reason(code) + ")");
    if (format == eTestAdFormat::Interstitial)
        OnInterstitialDisplayFailedEvent.Raise(adUnitId, code);
    else
        OnRewardedAdDisplayFailedEvent.Raise(adUnitId, code);
}

// Each call raises either the displayed or the display-failed event, before it returns. A refusal
// because another show is running, or because the id does not match, leaves the loaded
// advertisement in place.
void TestMediationSdk::Show(eTestAdFormat format, const std::string& adUnitId)
{
    FullScreenAd& ad = Ad(format);
    if (m_showing) {
        ReportDisplayFailed(format, adUnitId, ERROR_ALREADY_SHOWING);
        return;
    }
    if (ad.state != eLoad::Loaded || ad.adUnitId != adUnitId) {
        ReportDisplayFailed(format, adUnitId, ERROR_NOT_READY);
        return;
    }
    // A shown advertisement is used up, whether it reaches the screen or not.
    ad.state = eLoad::None;
    if (int& scripted = m_config.displayFailures[static_cast<int>(format)]; scripted > 0) {
        --scripted;
        ReportDisplayFailed(format, adUnitId, ERROR_SCRIPTED);
        return;
    }
    EnsureHost();
    if (!m_host) {
        // No scene to draw it in, and nothing would ever end it: say so rather than leave the game waiting.
        ReportDisplayFailed(format, adUnitId, ERROR_NOT_READY);
        return;
    }
    // All show state is set before the displayed event, so listeners see the show as running. The
    // first SetCountdown puts the full number on screen at once and does not leave the previous
    // show's text until the next frame.
    m_showing = format;
    m_showingId = adUnitId;
    m_countdown = format == eTestAdFormat::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
    m_rewarded = false;
    Input::Hold(this);
    m_overlay.ShowFullScreen(format);
    m_overlay.SetCountdown(m_countdown, format);
    if (!m_muted)
        Service<IAudioDevice>::Get().Play(Chime(), CHIME_VOLUME);
    Log::Info(std::string(LOG_PREFIX) + "showing " + Name(format) + " " + adUnitId);
    if (format == eTestAdFormat::Interstitial)
        OnInterstitialDisplayedEvent.Raise(adUnitId);
    else
        OnRewardedAdDisplayedEvent.Raise(adUnitId);
}

void TestMediationSdk::Close()
{
    if (!m_showing)
        return;
    // Format and id are copied and m_showing is cleared before the event, so that a listener can
    // start another show from the hidden event. A second Close finds nothing showing and does
    // nothing.
    const eTestAdFormat format = *m_showing;
    const std::string id = m_showingId;
    m_showing.reset();
    m_overlay.HideFullScreen();
    Input::Release(this);
    Log::Info(std::string(LOG_PREFIX) + Name(format) + " closed" +
              (format == eTestAdFormat::Rewarded && !m_rewarded ? " before the reward" : ""));
    if (format == eTestAdFormat::Interstitial)
        OnInterstitialHiddenEvent.Raise(id);
    else
        OnRewardedAdHiddenEvent.Raise(id);
}

// A click is only reported; the advertisement stays up and its countdown goes on.
void TestMediationSdk::Click()
{
    if (!m_showing)
        return;
    if (*m_showing == eTestAdFormat::Interstitial)
        OnInterstitialClickedEvent.Raise(m_showingId);
    else
        OnRewardedAdClickedEvent.Raise(m_showingId);
}

// ---- banner ------------------------------------------------------------------------------

void TestMediationSdk::CreateBanner(const std::string& adUnitId, eBannerPosition)
{
    // There is a single banner: later calls are counted, but the first id stays, even if another
    // is passed. The requested position is not used.
    ++m_loadRequests[static_cast<int>(eTestAdFormat::Banner)];
    if (m_banner.created)
        return;
    m_banner.adUnitId = adUnitId;
    m_banner.created = true;
    m_banner.loading = true;
    m_banner.timer = m_config.loadDelay;
    EnsureHost();
}

void TestMediationSdk::FinishBannerLoad()
{
    m_banner.loading = false;
    const int code = LoadOutcome(eTestAdFormat::Banner, m_banner.adUnitId);
    if (code != 0) {
        // A banner keeps trying by itself; what was on screen stays until a new one loads.
        Log::Info(std::string(LOG_PREFIX) + "banner load failed (" + Reason(code) + ")");
        // Rearmed before the event is raised. A failure does not touch `loaded`, and after a
        // success the timer stays off.
        m_banner.loading = true;
        m_banner.timer = BANNER_RETRY_SECONDS;
        OnBannerAdLoadFailedEvent.Raise(m_banner.adUnitId, code);
        return;
    }
    m_banner.loaded = true;
    OnBannerAdLoadedEvent.Raise(m_banner.adUnitId);
}

void TestMediationSdk::ShowBanner(const std::string& adUnitId)
{
    if (!m_banner.created || adUnitId != m_banner.adUnitId)
        return;
    // Showing may be asked for before the load has finished; the wish is remembered, and the
    // refresh in each frame picks it up.
    m_banner.shown = true;
    EnsureHost();
    RefreshBanner();
}

void TestMediationSdk::HideBanner(const std::string& adUnitId)
{
    if (adUnitId != m_banner.adUnitId)
        return;
    m_banner.shown = false;
    RefreshBanner();
}

void TestMediationSdk::RefreshBanner()
{
    // A screen that reports no density counts as 160 dpi, one pixel per point; at 320 dpi the
    // strip is twice as many pixels high.
    const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : BASE_DPI;
    m_overlay.SetBanner(IsBannerVisible(), BANNER_HEIGHT_POINTS * dpi / BASE_DPI);
}

// Read only when a show starts, so muting does not cut off a chime already playing.
void TestMediationSdk::SetMuted(bool muted) { m_muted = muted; }
