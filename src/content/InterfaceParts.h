#pragma once
// The pieces of the screen interface, each built into the canvas by its own file and wired to the
// UI manager by the interface builder (InterfaceContent.cpp).
#include "content/WidgetBuilder.h"

class UIManager;
class Scene;

// Level number and progress, the button bar with the options drop-down, the skip and undo
// buttons, the "no moves left" notice; all inside the safe area.
void BuildHud(const WidgetBuilder& canvas, UIManager& ui);
// Tap to continue, the paint and curl hint hands, and the advertisement blocker.
void BuildOverlays(const WidgetBuilder& canvas, UIManager& ui);
// Level complete, rate us, feedback and privacy consent, in drawing order (consent on top).
void BuildDialogs(const WidgetBuilder& canvas, UIManager& ui);
// The developer buttons, screenshot key and click logging, on a canvas of their own.
void BuildDebugCanvas(Scene& scene);
