/*
 * Hooks up the star and close buttons in Awake and starts hidden; a star click picks the store
 * page or the feedback dialog, then closes this one.
 */
#include "ui/UIDialogRateMe.h"

#include "game/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/UiWidgets.h"
#include "ui/ExternalLink.h"
#include "ui/UIManager.h"

void UIDialogRateMe::Awake()
{
    SetupButtons();
    if (UIButton* close = btnClose.Get())
        close->onClick.Add([this] { Hide(false); });
    Hide(true);
}

void UIDialogRateMe::SetupButtons()
{
    // Each handler holds its own copy of the index.
    for (size_t i = 0; i < btns.size(); ++i)
        if (UIButton* star = btns[i].Get())
            star->onClick.Add([this, idx = static_cast<int>(i)] { OnClickRateMe(idx); });
}

void UIDialogRateMe::Show() { PlayShow(*this); }

void UIDialogRateMe::Hide(bool immediate) { PlayHide(*this, immediate); }

void UIDialogRateMe::OnClickRateMe(int idx)
{
    // Indices start at 0: the third star is 2 and asks for feedback, the fourth is 3 and opens the
    // store.
    if (idx >= 3) {
        if (GameManager* gm = GameManager::Instance())
            ExternalLink::Open(gm->GetGameSettings().urlStoreGameAndroid, "RATE US DIALOG");
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ShowRateUsFeedbackDialog();
    }
    Log::Info("RATE US DIALOG: stars: " + Str(idx));
    Hide(false);
}
