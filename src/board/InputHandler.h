#pragma once
// Turns finger gestures into moves: a gesture that starts on a stack and travels farther than
// a threshold tied to the screen density reports (cell, direction) while the finger is down.
#include "board/SwipeDirection.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <map>

class Camera;
class Cell;
class GameObject;

class InputHandler {
public:
    struct TouchData {
        int ID = 0;
        Vec2 StartPosition{0.0f};
        Ref<Cell> CellTouched;
    };

    Event<Cell*, eSwipeDirection> OnButtonUpEvent;

    InputHandler();

    void TouchUpdate();
    void MouseUpdate();
    eSwipeDirection GetSwipeDirection(Vec3 startPos, Vec3 endPos) const;
    void Reset() { m_isDragging = false; }
    float SwipeThreshold() const { return m_swipeThreshold; }

private:
    Camera* GetCamera();
    // The object tagged "cell" under a screen point, or none. hitAnything, when given, tells whether the
    // ray met anything on the cell layer at all, tagged or not.
    GameObject* CellObjectAt(Camera& cam, Vec2 screenPoint, bool* hitAnything = nullptr) const;

    float m_swipeThreshold;
    float m_dotThreshould;
    Ref<Camera> m_cam;
    int m_cellLayerMask;
    std::map<int, TouchData> m_dict;
    bool m_isDragging;
    Vec3 m_startPosition{0.0f};
    Ref<GameObject> m_unitTransform;
    float m_distance = 0.0f;
};
