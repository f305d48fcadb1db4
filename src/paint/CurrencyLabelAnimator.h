#pragma once
// Turns a copy of the stack's number label into a money label ("$21B") that falls with the part
// of the canvas still unpainted. It owns the label object it is given.
#include "platform/engine/Object.h"

#include <memory>
#include <string>

class GameObject;
class TextLabel;

class CurrencyLabelAnimator : public std::enable_shared_from_this<CurrencyLabelAnimator> {
public:
    // Shrinks the label to 0.4 and moves it to world depth `center` in 0.3 s, then shows the amount.
    void Setup(GameObject* label, float center, int number);
    void StartAnimation();
    // progress: percent of the canvas still unpainted, 100 at the start.
    void SetProgress(float progress);
    // Destroys the label object, if it is still there.
    void Clear();

    int Number() const { return m_number; }
    int CurrentNumber() const { return m_currentNumber; }
    TextLabel* Label() const { return m_label.Get(); }

    // "$21B": a dollar sign, the amount in plain digits and the letter B.
    static std::string MoneyText(int amount);

private:
    Ref<TextLabel> m_label;
    int m_number = 0;
    // 1 after Setup; once it reaches 0 the label stops counting.
    int m_currentNumber = 0;
};
