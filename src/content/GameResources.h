#pragma once
// What the game loads by resource path, built in code: templates, materials, sprites, clips, sounds,
// and the project's layer tables they are built on.

// Registers everything once; safe to call again.
void RegisterGameResources();
