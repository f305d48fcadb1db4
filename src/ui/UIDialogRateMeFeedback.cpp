/*
 * Starts hidden, plays its opening animation on Show, and closes with the animated hide when OK is
 * clicked.
 */
#include "ui/UIDialogRateMeFeedback.h"

#include "platform/engine/UiWidgets.h"

void UIDialogRateMeFeedback::Awake()
{
    if (UIButton* ok = btnOk.Get())
        ok->onClick.Add(this, &UIDialogRateMeFeedback::OnClickOk);
    Hide(true);
}

void UIDialogRateMeFeedback::Show() { PlayShow(*this); }

void UIDialogRateMeFeedback::Hide(bool immediate) { PlayHide(*this, immediate); }

void UIDialogRateMeFeedback::OnClickOk() { Hide(false); }
