#pragma once
// The painting bonus as a scene would hold it: the paint board with its easel, spray can and page
// curl, the coverage camera under the game camera, and the templates behind them.
class Scene;

// Sprites, textures, templates and sounds of the painting. Part of RegisterGameResources.
void RegisterPaintResources();
// Needs the game camera in the scene already.
void BuildPaintBoard(Scene& scene);
