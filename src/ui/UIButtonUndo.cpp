/*
 * Swaps the sprite on the first child's image, which is looked up when first needed and then
 * remembered; without a child or image the setters do nothing.
 */
#include "ui/UIButtonUndo.h"

#include "platform/engine/UiWidgets.h"

UIImage* UIButtonUndo::Image()
{
    if (!m_img && !transform().children().empty())
        m_img = transform().children().front()->gameObject()->GetComponent<UIImage>();
    return m_img.Get();
}

void UIButtonUndo::Start() { SetNormalImage(); }

void UIButtonUndo::SetNormalImage()
{
    if (UIImage* img = Image())
        img->sprite = spriteNormal;
}

void UIButtonUndo::SetVideoImage()
{
    if (UIImage* img = Image())
        img->sprite = spriteVideo;
}

bool UIButtonUndo::ShowsVideo() const
{
    const UIImage* img = m_img.Get();
    // A missing video sprite gives false, so an image with no sprite does not match it.
    return img && spriteVideo && img->sprite == spriteVideo;
}
