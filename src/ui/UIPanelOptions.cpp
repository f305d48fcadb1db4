/*
 * Unfolds and folds the settings list. Opening and closing have the same shape: stop what still
 * runs, swell the gear, and in that tween's completion resize the background, fade the entries one
 * after another and turn the gear, which then shrinks back. The order of the entry list, rebuilt
 * on each enable, sets the fade order, and its length sets the background's height. The open flag
 * flips as an animation starts, while the closing event waits for the gear's turn. Switch states
 * are read from the user progress on opening and stored on each click.
 */
#include "ui/UIPanelOptions.h"

#include "game/GameManager.h"
#include "game/SoundController.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"
#include "ui/PrimaryPointer.h"
#include "ui/UIManager.h"
#include "ui/UIToggleButton.h"

namespace {

constexpr float STEP = 0.03f;      // stagger between entries, and the turn's time per entry
constexpr float GEAR_PUMP = 0.1f;  // the gear's scale up and back
constexpr float FADE = 0.1f;       // entries and background
constexpr float GEAR_SCALE = 1.3f; // how far the gear swells before it turns

CanvasGroup* GroupOf(Component* c) { return c ? c->gameObject()->GetComponent<CanvasGroup>() : nullptr; }

void PlayClick()
{
    if (SoundController* sound = SoundController::Instance())
        sound->PlayClickButton();
}

} // namespace

void UIPanelOptions::Awake()
{
    m_rectTransform = GetComponent<RectTransform>();
    if (UIToggleButton* vibro = btnVibro.Get(); vibro && !Service<IDevice>::Get().SupportsVibration()) {
        // Nothing to switch on this device: the entry goes, and the list closes up without it.
        vibro->gameObject()->SetActive(false);
        Destroy(vibro->gameObject());
        // Cleared so that OnEnable, which builds the list from these references, leaves the entry
        // out and the rows are counted without it.
        btnVibro.Reset();
    }
    if (UIToggleButton* vibro = btnVibro.Get())
        vibro->OnClickButtonEvent.Add(this, &UIPanelOptions::OnVibroClicked);
    if (UIToggleButton* sound = btnSound.Get())
        sound->OnClickButtonEvent.Add(this, &UIPanelOptions::OnSoundClicked);
    // The lambda cannot be matched by object and method as the two switches' handlers are, so its
    // token is kept for OnDestroy.
    if (UIButton* rate = btnRateUs.Get())
        m_rateUsToken = rate->onClick.Add([this] { OnRateUsClicked(); });
    if (UIText* version = txtVersion.Get())
        if (GameManager* gm = GameManager::Instance())
            version->text = gm->Version();
}

void UIPanelOptions::OnEnable()
{
    // Every enable fills the list again; without clearing, a second enable would hold each entry
    // twice and stretch the background.
    m_btnsList.clear();
    if (CanvasGroup* g = GroupOf(btnVibro.Get()))
        m_btnsList.emplace_back(g);
    if (CanvasGroup* g = GroupOf(btnSound.Get()))
        m_btnsList.emplace_back(g);
    if (CanvasGroup* g = GroupOf(btnRateUs.Get()))
        m_btnsList.emplace_back(g);
    if (CanvasGroup* g = GroupOf(txtVersion.Get()))
        m_btnsList.emplace_back(g);
}

void UIPanelOptions::OnDestroy()
{
    if (UIButton* rate = btnRateUs.Get())
        rate->onClick.Remove(m_rateUsToken);
    if (UIToggleButton* vibro = btnVibro.Get())
        vibro->OnClickButtonEvent.Remove(this, &UIPanelOptions::OnVibroClicked);
    if (UIToggleButton* sound = btnSound.Get())
        sound->OnClickButtonEvent.Remove(this, &UIPanelOptions::OnSoundClicked);
}

void UIPanelOptions::Update()
{
    if (!m_isBtnsShown)
        return;
    Vec2 at;
    if (!PrimaryPointer::WentDown(at))
        return;
    const RectTransform* rt = m_rectTransform.Get();
    // The list is open here, so the toggle can only close it. A press inside the panel's own
    // rectangle is left to its buttons.
    if (rt && !rt->ContainsScreenPoint(at))
        ShowButtons();
}

void UIPanelOptions::ShowButtons()
{
    if (m_isBtnsShown)
        Close();
    else
        Open();
}

// Tweens are stopped per target, so each thing that Open and Close animate is named. An unfinished
// close left running would switch entries off after a reopening had switched them on.
void UIPanelOptions::KillTweens()
{
    if (UIButton* gear = btnSettings.Get())
        Tweens::Kill(gear->transform());
    if (RectTransform* bg = trImageBG.Get()) {
        Tweens::Kill(bg->transform());
        Tweens::Kill(*bg);
        if (CanvasGroup* g = GroupOf(bg))
            Tweens::Kill(*g);
    }
    for (const Ref<CanvasGroup>& entry : m_btnsList)
        if (CanvasGroup* g = entry.Get())
            Tweens::Kill(*g);
}

void UIPanelOptions::Open()
{
    KillTweens();
    Log::Info("Settings SHOW!");
    if (GameManager* gm = GameManager::Instance()) {
        const UserProgress& progress = gm->GetUserProgress();
        // SetValue raises nothing, so showing the stored state neither plays the click nor writes
        // the progress.
        if (UIToggleButton* sound = btnSound.Get())
            sound->SetValue(progress.IsSoundEnabled());
        if (UIToggleButton* vibro = btnVibro.Get())
            vibro->SetValue(progress.IsVibrationEnabled());
    }
    for (auto it = m_btnsList.rbegin(); it != m_btnsList.rend(); ++it)
        if (CanvasGroup* g = it->Get())
            g->gameObject()->SetActive(true);
    if (CanvasGroup* bgGroup = GroupOf(trImageBG.Get()))
        Tweens::Fade(*bgGroup, 1.0f, FADE);

    const int n = static_cast<int>(m_btnsList.size());
    // With four entries the span is 0.12 s and the background grows to 160 x 800, one row more
    // than the entries, which start fading at 0, 0.03, 0.06 and 0.09 s.
    const float span = static_cast<float>(n) * STEP;
    if (UIButton* gear = btnSettings.Get()) {
        // The callbacks run later, so each looks its object up again through a Ref and does
        // nothing if it is gone.
        Ref<UIPanelOptions> self(this);
        Tweens::Scale(gear->transform(), GEAR_SCALE, GEAR_PUMP).SetEase(eEase::InElastic).OnComplete([self, n, span] {
            UIPanelOptions* panel = self.Get();
            if (!panel)
                return;
            if (RectTransform* bg = panel->trImageBG.Get())
                Tweens::SizeDelta(*bg, {panel->m_bgSize, panel->m_bgSize * static_cast<float>(n + 1)}, span)
                    .SetEase(eEase::Linear);
            for (int i = 0; i < n; ++i)
                if (CanvasGroup* g = panel->m_btnsList[static_cast<size_t>(i)].Get())
                    Tweens::Fade(*g, 1.0f, FADE).SetDelay(static_cast<float>(i) * STEP);
            if (UIButton* button = panel->btnSettings.Get()) {
                Ref<UIButton> gearRef(button);
                Tweens::LocalRotateEuler(button->transform(), {0.0f, 0.0f, 90.0f}, span).OnComplete([gearRef] {
                    if (UIButton* g = gearRef.Get())
                        Tweens::Scale(g->transform(), 1.0f, GEAR_PUMP).SetEase(eEase::InOutBounce);
                });
            }
        });
    }
    OnChangePanelStateEvent.Raise(true);
    // Set before the animation has ended, so a tap during the unfolding closes the list.
    m_isBtnsShown = true;
}

void UIPanelOptions::Close()
{
    KillTweens();
    Log::Info("Settings Hide!");
    const int n = static_cast<int>(m_btnsList.size());
    const float span = static_cast<float>(n) * STEP;
    if (UIButton* gear = btnSettings.Get()) {
        Ref<UIPanelOptions> self(this);
        Tweens::Scale(gear->transform(), GEAR_SCALE, GEAR_PUMP).SetEase(eEase::InElastic).OnComplete([self, n, span] {
            UIPanelOptions* panel = self.Get();
            if (!panel)
                return;
            if (RectTransform* bg = panel->trImageBG.Get())
                Tweens::SizeDelta(*bg, {panel->m_bgSize, panel->m_bgSize}, span).SetEase(eEase::Linear);
            for (int i = 0; i < n; ++i) {
                CanvasGroup* g = panel->m_btnsList[static_cast<size_t>(i)].Get();
                if (!g)
                    continue;
                Ref<CanvasGroup> entry(g);
                // The delays run backwards: with four entries the last starts at 0.03 s and the
                // first at 0.12 s. Each is switched off only when its own fade is done.
                Tweens::Fade(*g, 0.0f, FADE).SetDelay(static_cast<float>(n - i) * STEP).OnComplete([entry] {
                    if (CanvasGroup* e = entry.Get())
                        e->gameObject()->SetActive(false);
                });
            }
            if (UIButton* button = panel->btnSettings.Get()) {
                Ref<UIButton> gearRef(button);
                Tweens::LocalRotateEuler(button->transform(), Vec3(0.0f), span).OnComplete([self, gearRef] {
                    UIPanelOptions* p = self.Get();
                    if (!p)
                        return;
                    if (CanvasGroup* bgGroup = GroupOf(p->trImageBG.Get()))
                        Tweens::Fade(*bgGroup, 0.0f, FADE);
                    if (UIButton* g = gearRef.Get())
                        Tweens::Scale(g->transform(), 1.0f, GEAR_PUMP).SetEase(eEase::InOutBounce);
                    // Raised when the gear is back at zero rotation; the first entry, delayed by
                    // the whole span, is then only starting its 0.1 s fade.
                    p->OnChangePanelStateEvent.Raise(false);
                });
            }
        });
    }
    m_isBtnsShown = false;
}

// Jumps to the folded look without tweens and without raising the state event; the gear and the
// background's size are left alone.
void UIPanelOptions::HidePanel()
{
    for (const Ref<CanvasGroup>& entry : m_btnsList)
        if (CanvasGroup* g = entry.Get()) {
            g->alpha = 0.0f;
            g->gameObject()->SetActive(false);
        }
    if (CanvasGroup* bgGroup = GroupOf(trImageBG.Get()))
        bgGroup->alpha = 0.0f;
    // The flag starts out true, so before the first fold the panel counts as open.
    m_isBtnsShown = false;
}

void UIPanelOptions::OnSoundClicked(bool value)
{
    PlayClick();
    if (GameManager* gm = GameManager::Instance())
        gm->GetUserProgress().SetIsSoundEnabled(value);
}

void UIPanelOptions::OnVibroClicked(bool value)
{
    PlayClick();
    if (GameManager* gm = GameManager::Instance())
        gm->GetUserProgress().SetIsVibrationEnabled(value);
}

void UIPanelOptions::OnRateUsClicked()
{
    PlayClick();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowRateUsDialog();
}
