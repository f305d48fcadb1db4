#pragma once
// The browser game: a WebGL 2 context on the page's full-size canvas (device pixel ratio honoured,
// resized with the page and on rotation), the renderer, WebAudio, the device and haptics, mouse,
// touch and key events from the page, and the browser's animation frame running one frame at a
// time. A hidden page pauses the game and saves; closing the page saves.
#include "platform/engine/InputScript.h"

#include <functional>
#include <string>

class PointerInput;
class Scene;

struct WebOptions {
    std::string fontFile;     // a TrueType file in the page's file system
    float fixedDeltaTime = 0; // 0 = the browser's clock
    int frames = -1;          // stop after N frames, leaving the last one on the page; -1 runs on
    int captureFrame = 0;     // keep frame N's pixels for the page (Module.tsCapture); 0 = none
    InputScript script;       // touches to replay, frames counted from 1
    bool offline = false;     // the device reports no network whatever the browser says
};

struct WebHooks {
    std::function<void(Scene&)> buildScene;
    // Runs before each frame's input is built, with the frame number (from 1): the autoplay bot
    // puts its finger down here.
    std::function<void(PointerInput&, int frame)> beforeFrame;
    // Saves what must survive the page: called when the page is hidden or closed.
    std::function<void()> save;
};

// Starts the game on the page and returns at once; the browser then calls each frame. Returns
// false, with the page showing why, when there is no WebGL 2 context or the renderer cannot start.
bool StartWebGame(WebOptions options, WebHooks hooks);

// Tells the page something went wrong before the game could start (shown in place of the game).
void ShowWebPageError(const std::string& message);
