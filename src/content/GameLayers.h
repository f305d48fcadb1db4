#pragma once
// The project's layer settings: the order the sorting layers draw in and the indices of the physics
// layers. The names themselves live in Constants.

// Hands both tables to the engine. Called before anything is built; safe to call again.
void RegisterGameLayers();
