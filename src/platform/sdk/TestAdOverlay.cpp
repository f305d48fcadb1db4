/*
 * Build creates two hidden widget trees under the host, one for the full-screen advertisement and
 * one for the banner, and keeps references to the parts that change. The other methods only
 * switch, resize or relabel those parts, and do nothing for a reference that is empty. A show
 * calls ShowFullScreen first and then SetCountdown repeatedly, which decides when the close button
 * appears. The overlay keeps no time of its own: the caller passes in the seconds left.
 */
#include "platform/sdk/TestAdOverlay.h"

#include "platform/engine/UiWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Rgba BACKGROUND(0.10f, 0.11f, 0.16f, 1.0f);
const Rgba SUBTITLE(0.72f, 0.78f, 0.95f, 1.0f);
const Rgba CLOSE_FACE(1.0f, 1.0f, 1.0f, 0.92f);
const Rgba CLOSE_MARK(0.10f, 0.11f, 0.16f, 1.0f);
const Rgba BANNER_STRIP(0.12f, 0.13f, 0.18f, 1.0f);
const Rgba BANNER_FACE(0.98f, 0.80f, 0.22f, 1.0f);
const Rgba BANNER_TEXT(0.15f, 0.12f, 0.05f, 1.0f);
constexpr float BANNER_WIDTH_POINTS = 320.0f;

// Both anchors meet in one point, so sizeDelta is the widget's full size and not an addition to a
// stretched parent.
GameObject* Widget(GameObject& parent, const char* name, Vec2 anchor, Vec2 size)
{
    GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    return go;
}

UIText* Label(GameObject& parent, const char* name, Vec2 anchor, Vec2 size, const std::string& text, float fontSize,
              Rgba color)
{
    GameObject* go = Widget(parent, name, anchor, size);
    auto* label = go->AddComponent<UIText>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->enableAutoSizing = true;
    // Long text may shrink to 40% of the asked size: a title of 84 goes no lower than 33.6.
    label->fontSizeMin = fontSize * 0.4f;
    return label;
}

// Everything except Rewarded reads as an interstitial, so this suits the two full-screen formats
// only.
const char* FormatTitle(eTestAdFormat format)
{
    return format == eTestAdFormat::Rewarded ? "Rewarded video" : "Interstitial";
}

} // namespace

void TestAdOverlay::Build(GameObject& host, std::function<void()> onClose, std::function<void()> onClick)
{
    Scene& scene = host.scene();

    // Full screen, in the reference layout every canvas of the game uses.
    GameObject* screen = scene.CreateObject(OVERLAY_NAME, &host.transform());
    auto* screenCanvas = screen->AddComponent<Canvas>();
    screenCanvas->sortingOrder = SORTING_ORDER;
    screenCanvas->coversScreen = true; // an opaque backdrop: the game under it need not be drawn
    screen->AddComponent<RectTransform>()->Stretch();
    GameObject* background = scene.CreateObject("background", &screen->transform());
    background->AddComponent<RectTransform>()->Stretch();
    background->AddComponent<UIImage>()->color = BACKGROUND; // takes every touch that is not the close button
    background->AddComponent<UIPointerClick>()->onPointerClick.Add([click = std::move(onClick)](Vec2) {
        if (click)
            click();
    });
    Label(*background, "title", {0.5f, 0.62f}, {1000.0f, 140.0f}, "Test advertisement", 84.0f, Rgba(1, 1, 1, 1));
    m_format = Label(*background, "format", {0.5f, 0.55f}, {1000.0f, 90.0f}, "", 52.0f, SUBTITLE);
    m_countdown = Label(*background, "countdown", {0.5f, 0.42f}, {1000.0f, 200.0f}, "", 150.0f, Rgba(1, 1, 1, 1));

    GameObject* close = Widget(*background, CLOSE_BUTTON_NAME, {1.0f, 1.0f}, {150.0f, 150.0f});
    auto* closeRect = close->GetComponent<RectTransform>();
    // With pivot and anchor both at the top right, the offset moves the button's own corner: it
    // covers the span from 48 to 198 layout units in from the top and right edges.
    closeRect->pivot = {1.0f, 1.0f};
    closeRect->anchoredPosition = {-48.0f, -48.0f};
    close->AddComponent<UIImage>()->color = CLOSE_FACE;
    close->AddComponent<UIButton>()->onClick.Add([shut = std::move(onClose)] {
        if (shut)
            shut();
    });
    UIText* mark = Label(*close, "mark", {0.5f, 0.5f}, {150.0f, 150.0f}, "X", 64.0f, CLOSE_MARK);
    mark->enableAutoSizing = false;
    close->SetActive(false);
    screen->SetActive(false);
    m_fullScreen = screen;
    m_closeButton = close;

    // The banner is laid out in pixels: its size is in points of the screen, not of the layout.
    GameObject* banner = scene.CreateObject(BANNER_NAME, &host.transform());
    auto* bannerCanvas = banner->AddComponent<Canvas>();
    // One below the full-screen canvas, 29999 against 30000, so an advertisement covers the
    // banner.
    bannerCanvas->sortingOrder = SORTING_ORDER - 1;
    bannerCanvas->scaleWithScreenSize = false;
    banner->AddComponent<RectTransform>()->Stretch();
    GameObject* strip = scene.CreateObject("strip", &banner->transform());
    auto* stripRect = strip->AddComponent<RectTransform>();
    // Anchored along the whole bottom edge with its pivot at the bottom, so a width delta of 0
    // fills the screen's width and added height grows upwards.
    stripRect->anchorMin = {0.0f, 0.0f};
    stripRect->anchorMax = {1.0f, 0.0f};
    stripRect->pivot = {0.5f, 0.0f};
    strip->AddComponent<UIImage>()->color = BANNER_STRIP;
    GameObject* face = Widget(*strip, "face", {0.5f, 0.5f}, {BANNER_WIDTH_POINTS, 50.0f});
    face->AddComponent<UIImage>()->color = BANNER_FACE;
    m_bannerText = Label(*face, "text", {0.5f, 0.5f}, {BANNER_WIDTH_POINTS, 50.0f}, "Test banner", 18.0f, BANNER_TEXT);
    banner->SetActive(false);
    m_banner = banner;
    m_bannerStrip = strip;
}

void TestAdOverlay::ShowFullScreen(eTestAdFormat format)
{
    if (UIText* f = m_format.Get())
        f->text = FormatTitle(format);
    // Hidden before the screen appears, because the button is still active from the previous show
    // if that one ran to its end.
    if (GameObject* close = m_closeButton.Get())
        close->SetActive(false);
    if (GameObject* screen = m_fullScreen.Get())
        screen->SetActive(true);
}

void TestAdOverlay::SetCountdown(float secondsLeft, eTestAdFormat format)
{
    UIText* countdown = m_countdown.Get();
    if (!countdown)
        return;
    // Rounding up keeps the number above zero while time remains: 4.2 shows 5 and 0.1 shows 1. At
    // exactly 0 the closing text takes over, in a smaller font since it is longer.
    const bool over = secondsLeft <= 0.0f;
    if (over) {
        countdown->text = format == eTestAdFormat::Rewarded ? "Reward earned" : "Thanks for watching";
        countdown->fontSize = 72.0f;
    } else {
        countdown->text = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
        countdown->fontSize = 150.0f;
    }
    // This runs every frame of a show, so the button is switched only when its state differs.
    if (GameObject* close = m_closeButton.Get(); close && close->activeSelf() != over)
        close->SetActive(over);
}

void TestAdOverlay::HideFullScreen()
{
    if (GameObject* screen = m_fullScreen.Get())
        screen->SetActive(false);
}

bool TestAdOverlay::IsCloseButtonShown() const
{
    const GameObject* close = m_closeButton.Get();
    // HideFullScreen leaves the button's own flag set, so the state of its parents has to count
    // too.
    return close && close->activeInHierarchy();
}

void TestAdOverlay::SetBanner(bool visible, float heightPixels)
{
    GameObject* banner = m_banner.Get();
    if (!banner)
        return;
    if (banner->activeSelf() != visible)
        banner->SetActive(visible);
    if (!visible)
        return;
    // The height stands for 50 points, and the other sizes scale with it: 100 pixels give 2 pixels
    // per point, a face 640 wide and text of size 36.
    const float points = heightPixels / 50.0f; // pixels per point
    if (auto* rect = m_bannerStrip.Get() ? m_bannerStrip->GetComponent<RectTransform>() : nullptr)
        rect->sizeDelta = {0.0f, heightPixels};
    if (UIText* text = m_bannerText.Get()) {
        text->fontSize = 18.0f * points;
        // The face has no reference of its own and is reached as the text's parent, so the text
        // must stay its direct child.
        if (auto* faceRect = text->transform().parent()->gameObject()->GetComponent<RectTransform>())
            faceRect->sizeDelta = {BANNER_WIDTH_POINTS * points, heightPixels};
        if (auto* textRect = text->GetComponent<RectTransform>())
            textRect->sizeDelta = {BANNER_WIDTH_POINTS * points, heightPixels};
    }
}
