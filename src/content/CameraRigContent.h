#pragma once
// The camera rig: the backdrop behind everything, the main camera with its controller, and the light.

class Scene;

void BuildCameraRig(Scene& scene);
