#pragma once
// Keeps a stack's number label readable on its pieces: the text colour follows the number.
#include "board/Cell.h"
#include "platform/engine/GameObject.h"

class TextLabel;

class NumberLabelStyle final : public Behaviour<NumberLabelStyle> {
public:
    void LateUpdate() override;

private:
    Ref<Cell> m_cell;
    int m_styledNumber = -1;
};
