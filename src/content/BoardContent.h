#pragma once
// The board: the templates its cells, units and flip rigs are copied from, and the scene objects
// that play it (the board parent, the tutorial hand, the level controller, the squares under the board).

class GameObject;
class Scene;

// The board's templates, materials and sprites behind their resource paths.
void RegisterBoardResources();
// The tutorial manager goes on the shared managers object, beside the other managers.
void BuildBoardContent(Scene& scene, GameObject& managers);
