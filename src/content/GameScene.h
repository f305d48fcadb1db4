#pragma once
// Builds, in code, what a scene file would hold: the scene hierarchy with every manager, one builder
// per subsystem.

class Scene;

struct GameBootOptions {
    // Lets tests and tools drive the desktop keys too; the game adds them on every backend.
    bool desktopKeys = true;
};

// Registers the resources (if needed) and fills the scene with the game.
void BuildGameScene(Scene& scene, const GameBootOptions& options = {});
// The advertising and analytics managers (ServicesContent.cpp). They read the game manager's
// settings as they wake, so they go in after it.
void BuildServices(Scene& scene);
