#pragma once
// Keyboard shortcuts for the interface's buttons: Z or Backspace undoes, R restarts, Esc closes the
// open dialog or the options, Enter or Space presses the open dialog's main button, and in debug
// builds N skips to the next level through the debug canvas.
#include "platform/engine/GameObject.h"

class DesktopKeys final : public Behaviour<DesktopKeys> {
public:
    void Update() override;
};
