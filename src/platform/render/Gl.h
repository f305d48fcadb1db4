#pragma once
// The one place the renderer takes its GL declarations from (GLES 3.0 on desktop and WebGL 2).
#include <GLES3/gl3.h>
