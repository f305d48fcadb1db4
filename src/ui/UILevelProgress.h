#pragma once
// The level number and a bar of the level's progress that fills at one bar per second and never
// goes back during a level.
#include "platform/engine/GameObject.h"

class LevelController;
class UIImage;
class UIText;

class UILevelProgress final : public UniqueBehaviour<UILevelProgress> {
public:
    Ref<UIText> txtUserLevel;
    Ref<UIImage> imgLevelProgress;

    void InitOnStartLevel();
    float ShownValue() const { return m_currentValue; }
    float TargetValue() const { return m_nextValue; }

    void Update() override;
    void OnDestroy() override;

private:
    void OnTurnEnd();
    void SetFill(float value);

    Ref<LevelController> m_levelController;
    int m_turnEndToken = 0;
    float m_nextValue = 0.0f;
    float m_currentValue = 0.0f;
};
