#pragma once
// Keeps a stack's number label readable on its pieces: the text colour follows the number.
#include "platform/engine/GameObject.h"

class Cell;
class TextLabel;

class NumberLabelStyle final : public Behaviour<NumberLabelStyle> {
public:
    void LateUpdate() override;

private:
    int m_styledNumber = -1;
};
