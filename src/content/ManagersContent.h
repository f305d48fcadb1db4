#pragma once
// The game's managers: the shared "Managers" object with the prefab, pool and sound managers (other
// subsystems add theirs to it), the sounds they play, and the game manager that runs the flow.

class GameObject;
class Scene;
struct GameBootOptions;

// The sounds behind their resource paths, as clips and as one-shot templates.
void RegisterSoundResources();
GameObject* BuildManagers(Scene& scene);
// Built last: its Start begins the saved level once everything else is in place.
void BuildGameManager(Scene& scene, const GameBootOptions& options);
