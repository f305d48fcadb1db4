#pragma once
// The screen interface: the canvas over the 3D scene and its panels.

class Scene;

void BuildInterfaceContent(Scene& scene);
