#pragma once
// Draws a scene with GLES 3.0 as the scene's render backend: each camera the scene hands it
// (backdrops, lit meshes, contact shades, then sprites, labels and particles sorted by sorting
// layer and order, with sprite masks through the stencil), off-screen targets read back when their
// camera asks, and the screen-space UI at the end of the frame. The desktop and web backends share
// it; it never changes the scene.
#include "platform/engine/Math.h"
#include "platform/engine/RenderBackend.h"

#include <cstddef>
#include <memory>
#include <string>

class Scene;

// How edges are smoothed. Multisampling is the best and costs a GPU next to nothing; a software
// rasteriser pays for every sample, so there the outlines of the pieces and tiles are smoothed
// analytically instead (sprites and text are smooth by themselves either way).
enum class eAntiAliasing { Auto, None, Edges, Multisample };

class Renderer final : public IRenderBackend {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GLES 3 context. fontFile: a TrueType file the backend found.
    // False with a one-line reason in error.
    bool Init(const std::string& fontFile, std::string& error);
    // Auto (the default) adds nothing to a window that multisamples by itself, and otherwise picks
    // multisampling on a GPU that offers four samples and smoothed outlines on a software
    // rasteriser (recognised by its GL_RENDERER name; a browser hides that name, so a web page
    // that knows better says which). Call before Init, or after it to change course.
    void SetAntiAliasing(eAntiAliasing mode);
    // The way edges are smoothed now (never Auto once Init has run).
    eAntiAliasing AntiAliasing() const;
    // The default framebuffer's size: cameras without a target and the UI draw into it.
    void SetScreenSize(int width, int height);

    void BeginFrame(Scene& scene) override;
    void DrawCamera(Camera& camera, bool readBack) override;
    // The UI over the picture, left in the default framebuffer.
    void EndFrame(Scene& scene) override;
    // Draw calls of the last frame, for benchmarks and tests.
    int DrawCalls() const;
    // Framebuffers held for cameras' target textures, for tests.
    size_t RenderTargetCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
