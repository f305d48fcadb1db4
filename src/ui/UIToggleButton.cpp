/*
 * Keeps a flag and its icon in step: a click and SetValue both change the flag and redraw, but
 * only the click raises the event.
 */
#include "ui/UIToggleButton.h"

#include "platform/engine/UiWidgets.h"

void UIToggleButton::Awake()
{
    m_btnMain = GetComponent<UIButton>();
    if (UIButton* button = m_btnMain.Get())
        button->onClick.Add(this, &UIToggleButton::OnClick);
}

void UIToggleButton::Start() { RefreshIcon(); }

void UIToggleButton::OnDestroy()
{
    if (UIButton* button = m_btnMain.Get())
        button->onClick.Clear();
}

void UIToggleButton::SetValue(bool v)
{
    m_value = v;
    RefreshIcon();
}

void UIToggleButton::OnClick()
{
    m_value = !m_value;
    RefreshIcon();
    // Raised last, so listeners find the value and icon already changed.
    OnClickButtonEvent.Raise(m_value);
}

void UIToggleButton::RefreshIcon()
{
    if (!imgMain)
        imgMain = GetComponent<UIImage>();
    if (UIImage* img = imgMain.Get())
        img->sprite = m_value ? spriteOn : spriteOff;
}
