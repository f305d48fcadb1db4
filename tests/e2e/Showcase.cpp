/*
 * Builds a fixed scene whose colours, sizes and positions are chosen so that a test can work out
 * what belongs at a given pixel. The square, number and height helpers define the board's layout,
 * and the test calls the same position and height helpers to find its sample points, so the two
 * stay in step. BuildShowcase fills the scene in one pass and links the caller's probe to a
 * second, off-screen camera. From then on the hook on that camera asks for a read-back in each
 * update and records the result after rendering. Several numbers here are repeated in
 * RendererTest.cpp and must change together with it.
 */
#include "Showcase.h"

#include "content/Art.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"

#include <string>

namespace {

// Sits on the same object as the off-screen camera, since it finds that camera with GetComponent.
// The request is renewed in every Update because a target is read back only in frames that ask.
// The probe belongs to the caller and must outlive the run.
class ProbeHook final : public Behaviour<ProbeHook> {
public:
    ShowcaseProbe* probe = nullptr;
    void Update() override { GetComponent<Camera>()->RequestReadBack(); }
    void OnPostRender() override
    {
        ++probe->postRenderCalls;
        // Without pixels there is no first byte to read. Otherwise each frame overwrites the
        // value, so the probe ends up with the latest one.
        if (!probe->target->pixels.empty())
            probe->firstPixelRed = probe->target->pixels[0];
    }
};

} // namespace

// Centres the 4 x 4 board on the origin with squares 1 unit apart: (0, 0) lies at x = z = -1.5 and
// (3, 3) at 1.5. Higher rows are farther from the main camera.
Vec3 ShowcaseSquare(int col, int row, float y)
{
    return {static_cast<float>(col) - 1.5f, y, static_cast<float>(row) - 1.5f};
}

// Powers of two in reading order, from 1 at (0, 0) to 8192 at (1, 3). The last two squares return
// 0, meaning no stack, and are used for the glow and the mask.
int ShowcaseNumber(int col, int row)
{
    const int index = row * 4 + col;
    return index < 14 ? 1 << index : 0;
}

// Cycles through 1, 2 and 3 by index: square (2, 0) gets 3 pieces and (3, 0) is back to 1.
int ShowcaseStackHeight(int col, int row) { return (row * 4 + col) % 3 + 1; }

// The main camera must be in its final place on return, because the test projects its sample
// points straight afterwards.
void BuildShowcase(Scene& scene, ShowcaseProbe& probe)
{
    GameObject* backdrop = scene.CreateObject("backdrop");
    backdrop->AddComponent<Backdrop>()->material = Art::BackdropMaterial();
    auto* gradient = backdrop->AddComponent<Backdrop>();
    gradient->material = Art::BackdropGradientMaterial();
    // Fully transparent, so the screen should show the plain backdrop colour that the test
    // compares with.
    gradient->opacity = 0.0f;

    GameObject* camObject = scene.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    // The rotation has to be set before the next line, which uses forward() to back the camera 8.2
    // units away from a point just above the board.
    camObject->transform().SetEulerAngles({70.0f, 0.0f, 0.0f});
    camObject->transform().SetPosition(Vec3(0, 0.3f, 0.2f) - camObject->transform().forward() * 8.2f);
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->backgroundColor = Rgba(1, 0, 1, 1); // must never show: the backdrop covers it

    GameObject* light = scene.CreateObject("light");
    light->transform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    light->AddComponent<Light>();

    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            GameObject* tile = scene.CreateObject("tile");
            tile->transform().SetPosition(ShowcaseSquare(col, row, -0.01f));
            auto* tr = tile->AddComponent<MeshRenderer>();
            tr->mesh = Art::BoardTileMesh();
            tr->material = Art::BoardTileMaterial();
            tr->castShadows = false;
            const int number = ShowcaseNumber(col, row);
            // The tile is already made by now, so the two squares without a number still have a
            // floor.
            if (!number)
                continue;
            const int height = ShowcaseStackHeight(col, row);
            for (int i = 0; i < height; ++i) {
                GameObject* piece = scene.CreateObject("piece");
                // Piece centres lie at 0.1, 0.3 and 0.5, so a stack's top is at 0.2 * height, the
                // level the test projects.
                piece->transform().SetPosition(ShowcaseSquare(col, row, 0.2f * i + 0.1f));
                auto* mr = piece->AddComponent<MeshRenderer>();
                mr->mesh = Art::PieceMesh();
                mr->material = Art::NumberMaterial(number);
            }
            GameObject* label = scene.CreateObject("label");
            // Raised 0.01 above the top piece so that the two surfaces do not coincide, and turned
            // 90 degrees to lie flat.
            label->transform().SetPosition(ShowcaseSquare(col, row, 0.2f * height + 0.01f));
            label->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
            auto* text = label->AddComponent<TextLabel>();
            text->text = std::to_string(number);
            text->color = Art::NumberTextColor(number);
            // One rectangle has to take anything from "1" to "8192", so the size may vary between
            // the two limits.
            text->enableAutoSizing = true;
            text->fontSizeMin = 0.12f;
            text->fontSizeMax = 0.3f;
            text->rectSize = {0.8f, 0.5f};
        }

    // Square (2, 3): the waffle glow, tinted like the game's pulse.
    GameObject* glow = scene.CreateObject("glow");
    glow->transform().SetPosition(ShowcaseSquare(2, 3, 0.005f));
    glow->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* glowSprite = glow->AddComponent<SpriteRenderer>();
    glowSprite->sprite = Art::GlowSprite();
    glowSprite->color = Rgba(0.02f, 1.0f, 0.0f, 1.0f);

    // Square (3, 3): a red square seen only inside a small mask, standing upright.
    GameObject* masked = scene.CreateObject("masked");
    masked->transform().SetPosition(ShowcaseSquare(3, 3, 0.45f));
    // The same 70 degree pitch as the main camera, so the sprite faces it squarely.
    masked->transform().SetEulerAngles({70.0f, 0.0f, 0.0f});
    masked->transform().SetLocalScale(Vec3(0.8f));
    auto* maskedSprite = masked->AddComponent<SpriteRenderer>();
    maskedSprite->sprite = Art::WhiteSprite();
    maskedSprite->color = Rgba(0.9f, 0.1f, 0.1f, 1.0f);
    maskedSprite->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;
    GameObject* mask = scene.CreateObject("mask");
    mask->transform().SetPosition(ShowcaseSquare(3, 3, 0.45f));
    mask->transform().SetEulerAngles({70.0f, 0.0f, 0.0f});
    // Smaller than the red square's 0.8: the test's outer point, 0.28 from the centre, falls past
    // the mask's half-width of 0.15 but within the square's 0.4.
    mask->transform().SetLocalScale(Vec3(0.3f));
    auto* spriteMask = mask->AddComponent<SpriteMask>();
    spriteMask->sprite = Art::WhiteSprite();
    // Acts only on sprites sorted after Default -1 up to Default 0: the red square, not the green one.
    spriteMask->isCustomRangeActive = true;
    spriteMask->backSortingOrder = -1;
    spriteMask->frontSortingOrder = 0;
    GameObject* unmasked = scene.CreateObject("outside the range");
    unmasked->transform().SetPosition(ShowcaseSquare(3, 3, 0.46f));
    unmasked->transform().SetEulerAngles({70.0f, 0.0f, 0.0f});
    // Larger than the red square, with a half-width of 0.45, so if it were drawn it would reach
    // both of the test's sample points.
    unmasked->transform().SetLocalScale(Vec3(0.9f));
    auto* green = unmasked->AddComponent<SpriteRenderer>();
    green->sprite = Art::WhiteSprite();
    green->color = Rgba(0.1f, 0.8f, 0.2f, 1.0f);
    green->sortingOrder = 3;
    // Visible only inside a mask, and no mask acts on it: it must not show at all.
    green->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;

    // The hand points at square (0, 0).
    GameObject* hand = scene.CreateObject("hand");
    hand->transform().SetPosition(ShowcaseSquare(0, 0, 0.35f) + Vec3(0.1f, 0, -0.1f));
    hand->transform().SetEulerAngles({70.0f, 0.0f, 0.0f});
    auto* handSprite = hand->AddComponent<SpriteRenderer>();
    handSprite->sprite = Art::HandSprite();
    // The highest sorting order set in this scene.
    handSprite->sortingOrder = 10;

    GameObject* sparks = scene.CreateObject("sparks");
    sparks->transform().SetPosition(ShowcaseSquare(1, 3, 1.2f));
    // No Play call is needed: adding the component to an active object already starts it, before
    // the settings below are made.
    auto* fx = sparks->AddComponent<ParticleEffect>();
    fx->looping = true;
    fx->rateOverTime = 60.0f;
    fx->burstCount = 30;
    fx->startColor = Rgba(1.0f, 0.75f, 0.2f, 1.0f);
    fx->endColor = Rgba(1.0f, 0.3f, 0.5f, 0.0f);
    fx->gravity = 2.0f;

    // An off-screen camera looking at the red square, read back every frame for OnPostRender.
    static std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>();
    target->width = target->height = 16;
    GameObject* paintCam = scene.CreateObject("paint camera");
    // Half a unit in front of the red square, on the side it is seen from; the next line copies
    // its rotation so the camera looks straight at it.
    paintCam->transform().SetPosition(ShowcaseSquare(3, 3, 0.45f) - masked->transform().forward() * 0.5f);
    paintCam->transform().SetRotation(masked->transform().rotation());
    auto* pc = paintCam->AddComponent<Camera>();
    pc->targetTexture = target;
    // At distance 0.5 this sees 2 * 0.5 * tan(10 degrees), about 0.18 units, which is less than
    // the 0.3 wide mask. Red therefore fills the whole target, including the first pixel that the
    // hook records.
    pc->fieldOfView = 20.0f;
    pc->depth = -1;
    pc->backgroundColor = Rgba(0, 0, 1, 1);
    // A plain pointer: the static above owns the texture, so it stays valid after the scene is
    // gone. A second call would reuse the same texture.
    probe.target = target.get();
    paintCam->AddComponent<ProbeHook>()->probe = &probe;

    // UI: a bar along the top with a half-filled meter and a caption.
    GameObject* canvasObject = scene.CreateObject("canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>()->Stretch();
    GameObject* bar = scene.CreateObject("bar", &canvasObject->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    // The anchors span 10%..90% of the width along the top edge, and a sizeDelta of 0 across adds
    // nothing to that. With the pivot at the top, the bar runs from 120 to 180 below the screen's
    // top.
    barRect->anchorMin = {0.1f, 1.0f};
    barRect->anchorMax = {0.9f, 1.0f};
    barRect->pivot = {0.5f, 1.0f};
    barRect->sizeDelta = {0.0f, 60.0f};
    barRect->anchoredPosition = {0.0f, -120.0f};
    auto* barImage = bar->AddComponent<UIImage>();
    barImage->color = Rgba(0.80f, 0.84f, 0.92f, 1.0f);
    GameObject* fill = scene.CreateObject("fill", &bar->transform());
    // Stretched over the bar, so a fill of 0.5 ends at the middle of the screen.
    fill->AddComponent<RectTransform>()->Stretch();
    auto* fillImage = fill->AddComponent<UIImage>();
    fillImage->color = Rgba(0.35f, 0.75f, 0.45f, 1.0f);
    fillImage->fillMethod = eFillMethod::Horizontal;
    fillImage->fillAmount = 0.5f;
    GameObject* caption = scene.CreateObject("caption", &canvasObject->transform());
    auto* capRect = caption->AddComponent<RectTransform>();
    capRect->anchorMin = {0.0f, 1.0f};
    capRect->anchorMax = {1.0f, 1.0f};
    capRect->pivot = {0.5f, 1.0f};
    capRect->sizeDelta = {0.0f, 80.0f};
    // The box covers 20 to 100 below the top and so ends above the bar, which starts at 120.
    capRect->anchoredPosition = {0.0f, -20.0f};
    auto* captionText = caption->AddComponent<UIText>();
    captionText->text = "LEVEL 12";
    captionText->fontSize = 44.0f;
    captionText->color = Rgba(0.18f, 0.19f, 0.28f, 1.0f);
}
