/*
 * Works out where widgets lie on the screen, finds the topmost one under a pixel, and turns
 * touches and mouse presses into clicks. Geometry is not cached: a query climbs from the widget to
 * its canvas and builds the rectangle on the way back down, so changed anchors or transforms count
 * at the next query. Hit tests use those rectangles, walking canvases from the top and each tree
 * in drawing order. UiSystem remembers what each pointer went down on and raises the click only if
 * the release resolves to the same object.
 */
#include "platform/engine/UiWidgets.h"

#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps a widget's local units (origin at its pivot) to canvas units, and holds its rectangle there.
struct Frame {
    // Position of the widget's pivot, in canvas units.
    Vec2 offset{0.0f};
    // Canvas units per local unit, the product of the transform scales from below the canvas down
    // to this widget.
    Vec2 scale{1.0f};
    // Lower-left corner measured from the pivot in local units, so it is usually negative or zero.
    Vec2 rectMin{0.0f};
    Vec2 rectSize{0.0f};
    // Null when no canvas lies above; the units are then screen pixels.
    const Canvas* canvas = nullptr;
};

// Declared ahead because FrameOf and ParentFrame call each other, one level up the hierarchy per
// round.
Frame FrameOf(const GameObject& object);

Frame ParentFrame(const GameObject& object)
{
    if (const Transform* parent = object.transform().parent())
        return FrameOf(*parent->gameObject());
    // Outside any canvas: the screen itself, one unit per pixel.
    Frame screen;
    screen.rectSize = Vec2(float(Screen::width()), float(Screen::height()));
    return screen;
}

Frame FrameOf(const GameObject& object)
{
    // A canvas ends the climb: its rectangle is the whole screen, and its own RectTransform, its
    // transform and its parents play no part. This holds for nested canvases too.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        Frame f;
        f.rectSize = canvas->Size();
        f.canvas = canvas;
        return f;
    }
    const Frame parent = ParentFrame(object);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt)
        return parent; // a plain grouping object lays its children out in its parent's rectangle
    // Example on one axis with a parent from 0 to 1080: anchors 0.5 and 0.5, sizeDelta 100 and
    // pivot 0.5 give a span of 0, a size of 100 and a pivot at 540, so the widget covers 490 to
    // 590. With anchors 0 and 1 and sizeDelta -40 the span is 1080, the size 1040, and it covers
    // 20 to 1060.
    const Vec2 anchorLow = parent.rectMin + parent.rectSize * rt->anchorMin;
    const Vec2 anchorHigh = parent.rectMin + parent.rectSize * rt->anchorMax;
    const Vec2 span = anchorHigh - anchorLow;
    const Vec2 size = span + rt->sizeDelta;
    const Vec3 local = object.transform().localPosition();
    const Vec3 localScale = object.transform().localScale();
    const Vec2 pivotPos = anchorLow + span * rt->pivot + rt->anchoredPosition + Vec2(local.x, local.y);
    Frame f;
    // The pivot is placed with the parent's scale alone. The widget's own scale enters only in the
    // next step, which is why scaling leaves the pivot where it is.
    f.offset = parent.offset + parent.scale * pivotPos;
    f.scale = parent.scale * Vec2(localScale.x, localScale.y);
    f.rectMin = -size * rt->pivot;
    f.rectSize = size;
    f.canvas = parent.canvas;
    return f;
}

PixelRect CanvasRectOf(const Frame& f)
{
    // A negative scale swaps the corners, so they are sorted again; otherwise the width or height
    // would be negative and PixelRect::Contains could not match.
    Vec2 a = f.offset + f.scale * f.rectMin;
    Vec2 b = f.offset + f.scale * (f.rectMin + f.rectSize);
    Vec2 lo = glm::min(a, b);
    Vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float CanvasScale(const Frame& f) { return f.canvas ? f.canvas->ScaleFactor() : 1.0f; }

// Groups fully faded out let touches through, so a hidden bar never swallows presses.
constexpr float MIN_BLOCKING_ALPHA = 0.001f;

bool IsRaycastTarget(const GameObject& object)
{
    if (const UIImage* img = object.GetComponent<UIImage>())
        if (img->raycastTarget && img->isActiveAndEnabled())
            return true;
    if (const UIText* txt = object.GetComponent<UIText>())
        if (txt->raycastTarget && txt->isActiveAndEnabled())
            return true;
    return false;
}

// Depth first in drawing order: later hits lie on top of earlier ones.
void CollectHit(const GameObject& object, Vec2 pixel, GameObject*& top, bool isRoot)
{
    // Ends the walk for the whole subtree, not just this object.
    if (!object.activeInHierarchy())
        return;
    if (!isRoot && object.GetComponent<Canvas>())
        return; // a nested canvas sorts on its own
    if (IsRaycastTarget(object) && object.GetComponent<RectTransform>()) {
        const RectTransform* rt = object.GetComponent<RectTransform>();
        // The rectangle test comes first, so the two climbs through the parent groups run only for
        // widgets under the pixel.
        if (rt->ContainsScreenPoint(pixel) && UI::GroupBlocksRaycasts(object) &&
            UI::GroupAlpha(object) > MIN_BLOCKING_ALPHA)
            top = const_cast<GameObject*>(&object);
    }
    // Children are visited even when this object was missed, since a child may reach outside its
    // parent's rectangle.
    for (const Transform* child : object.transform().children())
        CollectHit(*child->gameObject(), pixel, top, false);
}

GameObject* RaycastIn(const Scene& scene, Vec2 pixel)
{
    const std::vector<Canvas*> canvases = UI::ActiveCanvases(scene);
    // Highest canvas first; within it, the last hit in drawing order.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* top = nullptr;
        // The starting object carries a Canvas itself; isRoot keeps the nested-canvas test from
        // rejecting it at once.
        CollectHit(*(*it)->gameObject(), pixel, top, true);
        if (top)
            return top;
    }
    return nullptr;
}

} // namespace

// ---- Canvas -----------------------------------------------------------------------------------

float Canvas::ScaleFactor() const
{
    // A reference side of zero or less would make the divisions below meaningless, so such a
    // canvas falls back to one unit per pixel.
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // At least one pixel, so that a screen without a size gives neither a zero scale nor the
    // logarithm of zero.
    const float w = std::max(1.0f, float(Screen::width()));
    const float h = std::max(1.0f, float(Screen::height()));
    if (screenMatchMode == eScreenMatchMode::Shrink)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
    // match 0.5 give 1 and -1, blend to 0 and yield scale 1, where a plain average would give
    // 1.25.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(Math::Lerp(logW, logH, Math::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const { return Vec2(float(Screen::width()), float(Screen::height())) / ScaleFactor(); }

void Canvas::Awake() { UI::Install(gameObject()->scene()); }

// ---- RectTransform ----------------------------------------------------------------------------

void RectTransform::SetOffsetMin(Vec2 v)
{
    // Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and
    // position 0 the corners are -50 and 50; setting -30 makes delta 20, size 80 and position 10,
    // so they become -30 and 50.
    const Vec2 delta = v - offsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    // The mirror case: the lower-left corner stays, so the pivot moves by its own fraction of the
    // growth.
    const Vec2 delta = v - offsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

void RectTransform::Stretch()
{
    // The pivot is kept; with no size beyond the anchors the rectangle equals the parent's for any
    // pivot, as long as the transform adds no offset or scale.
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
}

Canvas* RectTransform::GetCanvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Vec2 RectTransform::RectSize() const { return FrameOf(*gameObject()).rectSize; }

PixelRect RectTransform::GetCanvasRect() const { return CanvasRectOf(FrameOf(*gameObject())); }

PixelRect RectTransform::GetScreenRect() const
{
    const Frame f = FrameOf(*gameObject());
    const PixelRect r = CanvasRectOf(f);
    const float s = CanvasScale(f);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 RectTransform::ScreenScale() const
{
    const Frame f = FrameOf(*gameObject());
    return f.scale * CanvasScale(f);
}

// ---- groups and buttons -----------------------------------------------------------------------

float UI::GroupAlpha(const GameObject& object)
{
    // The climb starts at the object itself and goes on past canvases to the root. Disabled groups
    // are skipped, and each alpha is clamped first, so the product stays within 0..1: two groups
    // at 0.5 give 0.25.
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
            if (g->enabled())
                alpha *= Math::Clamp01(g->alpha);
    return alpha;
}

bool UI::GroupInteractable(const GameObject& object)
{
    // One enabled group that says no is enough; a group nested below it cannot switch interaction
    // back on.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
            if (g->enabled() && !g->interactable)
                return false;
    return true;
}

bool UI::GroupBlocksRaycasts(const GameObject& object)
{
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts)
                return false;
    return true;
}

bool UIButton::IsInteractable() const
{
    return interactable && isActiveAndEnabled() && UI::GroupInteractable(*gameObject());
}

std::vector<Canvas*> UI::ActiveCanvases(const Scene& scene)
{
    std::vector<Canvas*> all;
    scene.FindObjectsOfType<Canvas>(all, false);
    std::vector<Canvas*> out;
    for (Canvas* c : all)
        if (c->isActiveAndEnabled())
            out.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order the scene search gave them.
    // RaycastIn reads the list backwards and tries the last of them first.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Canvas* UI::ScreenCover(const Scene& scene)
{
    const std::vector<Canvas*> canvases = ActiveCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->coversScreen)
            return *it;
    return nullptr;
}

GameObject* UI::RaycastTarget(Vec2 pixel)
{
    const Scene* scene = Scene::Active();
    return scene ? RaycastIn(*scene, pixel) : nullptr;
}

bool UI::IsPointerOver(Vec2 pixel) { return RaycastTarget(pixel) != nullptr; }

bool UI::ClickAsTap(UIButton& button)
{
    if (!button.IsInteractable())
        return false;
    const RectTransform* rt = button.gameObject()->GetComponent<RectTransform>();
    if (!rt)
        return false;
    // What a press at the centre would land on: the button, or something covering it. A centre off
    // the screen is out of every finger's reach.
    const Vec2 centre = rt->GetScreenRect().Center();
    if (centre.x < 0 || centre.y < 0 || centre.x > float(Screen::width()) || centre.y > float(Screen::height()))
        return false;
    GameObject* hit = RaycastTarget(centre);
    // Climbs as PressTargetAt does, because the hit is often a label or image inside the button.
    // Another active button or click receiver met on the way would take the press, so the tap
    // fails there.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g == button.gameObject()) {
            // Raised directly, without a recorded press: IsPressed does not change, and a
            // UIPointerClick on the same object is not raised. Nothing touches the button
            // afterwards, as a listener may destroy it.
            button.onClick.Raise();
            return true;
        }
        const UIButton* other = g->GetComponent<UIButton>();
        const UIPointerClick* click = g->GetComponent<UIPointerClick>();
        if ((other && other->isActiveAndEnabled()) || (click && click->isActiveAndEnabled()) ||
            g->GetComponent<Canvas>())
            return false;
    }
    return false;
}

int UI::FindIntersectingLink(const UIText& text, Vec2 pixel, std::string* linkId)
{
    std::vector<UITextLinkSpan*> spans;
    text.gameObject()->GetComponentsInChildren<UITextLinkSpan>(spans, false);
    // Counts active spans only, including any without a RectTransform. With three spans and the
    // second disabled, a hit on the third returns 1. Where spans overlap the first wins, and
    // linkId is left untouched on a miss.
    int index = 0;
    for (UITextLinkSpan* span : spans) {
        if (!span->isActiveAndEnabled())
            continue;
        const RectTransform* rt = span->gameObject()->GetComponent<RectTransform>();
        if (rt && rt->ContainsScreenPoint(pixel)) {
            if (linkId)
                *linkId = span->linkId;
            return index;
        }
        ++index;
    }
    return -1;
}

void UI::Install(Scene& scene) { scene.System<UiSystem>(); }

// ---- UiSystem ---------------------------------------------------------------------------------

UiSystem::UiSystem(Scene& scene) : m_scene(scene)
{
    // The query captures nothing, so it does not depend on this system's lifetime, and it asks
    // about the active scene. A negative id means the mouse; a finger absent from the current
    // touches counts as not over the UI.
    Input::SetPointerOverUIQuery([](int fingerId) {
        if (fingerId < 0)
            return UI::IsPointerOver(Input::mousePosition());
        for (const Touch& t : Input::State().touches)
            if (t.fingerId == fingerId)
                return UI::IsPointerOver(t.position);
        return false;
    });
}

GameObject* UiSystem::PressTargetAt(Vec2 pixel)
{
    GameObject* hit = UI::RaycastTarget(pixel);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        const UIButton* b = g->GetComponent<UIButton>();
        const UIPointerClick* c = g->GetComponent<UIPointerClick>();
        // A button that is active but not interactable is still returned, so it absorbs the press
        // instead of passing it to a clickable parent.
        if ((b && b->isActiveAndEnabled()) || (c && c->isActiveAndEnabled()))
            return g;
        if (g->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

void UiSystem::Down(int pointer, Vec2 pixel)
{
    Up(pointer, pixel, true); // a pointer that went down again without lifting starts over
    GameObject* target = PressTargetAt(pixel);
    if (!target)
        return;
    // A count rather than a flag: with two fingers on the button it stays pressed until both are
    // gone. The press is recorded below even when the button is not interactable, since a click
    // receiver on the same object may still want it.
    if (UIButton* b = target->GetComponent<UIButton>(); b && b->IsInteractable())
        ++b->m_pressCount;
    m_presses.push_back({pointer, Ref<GameObject>(target)});
}

void UiSystem::Up(int pointer, Vec2 pixel, bool cancelled)
{
    auto it = std::find_if(m_presses.begin(), m_presses.end(), [&](const Press& p) { return p.pointer == pointer; });
    if (it == m_presses.end())
        return;
    // Copied out because the erase invalidates the iterator. The entry goes before any listener
    // runs, so listeners find the press already closed.
    Ref<GameObject> target = it->target;
    m_presses.erase(it);
    GameObject* g = target.Get();
    if (!g)
        return;
    UIButton* button = g->GetComponent<UIButton>();
    // The count can be zero here, as Down leaves it alone on a button that is not interactable.
    if (button && button->m_pressCount > 0)
        --button->m_pressCount;
    // The release is resolved afresh, so sliding off, or a panel that has since covered the
    // target, means no click. The press count has already been given back.
    if (cancelled || PressTargetAt(pixel) != g)
        return;
    if (button && button->IsInteractable())
        button->onClick.Raise();
    // The button's listeners may have destroyed or deactivated it.
    if (!target)
        return;
    if (UIPointerClick* click = g->GetComponent<UIPointerClick>(); click && click->isActiveAndEnabled())
        click->onPointerClick.Raise(pixel);
}

void UiSystem::Advance(float /*deltaTime*/)
{
    // Scenes that are not active leave the input alone, since the hit tests look only at the
    // active scene.
    if (Scene::Active() != &m_scene)
        return;
    // The frame's own input, even while something holds it from the game: the holder's controls are UI.
    const std::vector<Touch> touches = Input::State().touches; // a copy: listeners may change input
    for (const Touch& t : touches) {
        // Moves need no work here: Up checks where the pointer ended.
        switch (t.phase) {
        case eTouchPhase::Began: Down(t.fingerId, t.position); break;
        case eTouchPhase::Ended: Up(t.fingerId, t.position, false); break;
        case eTouchPhase::Canceled: Up(t.fingerId, t.position, true); break;
        default: break;
        }
    }
    // Where the mouse also drives finger 0 the touches already carried the press.
    const bool fingerPressed =
        std::any_of(m_presses.begin(), m_presses.end(), [](const Press& p) { return p.pointer >= 0; });
    if (touches.empty() && !fingerPressed) {
        const InputState& in = Input::State();
        // Down before up, so a press and release within one frame still make a click.
        if (in.mouseDown)
            Down(-1, in.mousePosition);
        if (in.mouseUp)
            Up(-1, in.mousePosition, false);
    }
}
