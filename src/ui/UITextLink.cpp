/*
 * Listens to the label's click receiver, finds the link under the clicked pixel and opens its id,
 * so the id itself has to be the address.
 */
#include "ui/UITextLink.h"

#include "platform/engine/UiWidgets.h"
#include "ui/ExternalLink.h"

void UITextLink::Awake()
{
    m_text = GetComponent<UIText>();
    if (UIPointerClick* click = GetComponent<UIPointerClick>())
        m_clickToken = click->onPointerClick.Add([this](Vec2 pixel) { OnPointerClick(pixel); });
}

void UITextLink::OnDestroy()
{
    if (UIPointerClick* click = GetComponent<UIPointerClick>())
        click->onPointerClick.Remove(m_clickToken);
}

void UITextLink::OnPointerClick(Vec2 pixel)
{
    const UIText* text = m_text.Get();
    if (!text)
        return;
    std::string linkId;
    // A negative index means the click met no link.
    if (UI::FindIntersectingLink(*text, pixel, &linkId) < 0)
        return;
    ExternalLink::Open(linkId, "TEXT LINK");
}
