#pragma once
// Peels the painted sheet off the easel. The sheet's bottom-left corner is folded over; the player
// drags it across the canvas while a mask along the fold hides the part already peeled. Dragged
// far enough, or left alone for 5 s, the corner flies off on its own and the effect completes.
//
// Frames: the controller sits on the sheet's folding corner, its local x along the sheet to the
// right and its local y up the sheet. FrontTransform (a child) is the folded corner; it carries
// the sheet's turned-back flap, mirrored. MaskTransform (a child) sits halfway between the
// controller and the corner, its x axis along the fold; its mask covers the peeled side.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <memory>

class Camera;
class SpriteMask;
class SpriteRenderer;
struct Sprite;

class CurlController final : public UniqueBehaviour<CurlController> {
public:
    enum class State : int32_t { None = 0, Ready = 1, Dragging = 2, AutoScroll = 3, Complete = 4 };

    static constexpr float AUTO_CURL_DELAY = 5.0f;
    static constexpr float REACH = 3.0f;

    Event<> OnCompleteEffectEvent;

    Ref<GameObject> startPosition;
    Ref<GameObject> endPosition;
    Ref<SpriteRenderer> frontSprite;
    Ref<SpriteRenderer> backSprite; // the back face as a separate sheet; this easel draws it with the flap
    Ref<SpriteMask> maskGlobalSprite;
    Ref<SpriteMask> maskFrontSprite;
    Ref<GameObject> FrontTransform;
    Ref<GameObject> MaskTransform;
    // The turned-back flap on the folded corner and the silhouette hole cut through it.
    Ref<SpriteRenderer> flapSprite;
    Ref<SpriteMask> maskFlapSprite;

    void Show(std::shared_ptr<Sprite> canvasFront, std::shared_ptr<Sprite> canvasBack, std::shared_ptr<Sprite> hole);
    void Hide();
    bool IfReachAutoScroll() const;
    void AutoScroll();
    void MoveCornerToStartPosition();
    void DoWavingCorner();

    State GetState() const { return m_state; }
    float Theta() const { return theta; }
    bool IsAutoCurlPending() const { return m_curlPagePending; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Routine AutoCurl();
    bool RaycastCanvas(Vec3& point) const;

    State m_state = State::None;
    float theta = 0.0f;
    bool m_started = false;
    Ref<Camera> m_cam;
    Vec3 m_touchPrevPosition{0.0f};
    bool m_firstTouchClicked = false;
    bool m_curlPagePending = false;
    int m_layerMask = 0;
};
