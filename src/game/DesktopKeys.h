#pragma once
// Keyboard shortcuts for the game's own operations: Z or Backspace undoes, R restarts, and in
// debug builds N skips to the next level.
#include "platform/engine/GameObject.h"

class DesktopKeys final : public Behaviour<DesktopKeys> {
public:
    void Update() override;
};
