#pragma once
// The backdrop with its brand-colour gradient, and the celebration's black hole, fireworks and
// flight curves, as a scene would hold them.
class Scene;

void RegisterCelebrationResources();
void BuildBackdrop(Scene& scene);
void BuildCelebration(Scene& scene);
