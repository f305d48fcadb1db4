#pragma once
// The undo button's icon: the plain arrow, or the video mark of an undo paid with an advertisement.
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

#include <memory>

class UIImage;

class UIButtonUndo final : public UniqueBehaviour<UIButtonUndo> {
public:
    std::shared_ptr<Sprite> spriteNormal;
    std::shared_ptr<Sprite> spriteVideo;

    void SetNormalImage();
    void SetVideoImage();
    bool ShowsVideo() const;

    void Start() override;

private:
    UIImage* Image();
    Ref<UIImage> m_img; // the image of the button's first child
};
