#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace Shaders {

// Lighting is per vertex: on a software rasteriser the fragment stage is the whole cost, and the
// rounded pieces have vertices enough for smooth shading. Wrapped diffuse, a sky/ground ambient,
// a gentle highlight and a rim keep flat-coloured pieces reading as solid objects. Shared by the lit
// meshes and their smoothed outlines, so an outline wears exactly its mesh's colour.
inline constexpr const char* LIGHTING = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
void Shade(vec3 n, vec3 world, vec3 albedo, out vec3 diffuse, out vec3 specular) {
    vec3 l = normalize(-uLightDir);
    vec3 v = normalize(uCameraPos - world);
    float wrapped = clamp((dot(n, l) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = uAmbient * mix(0.78, 1.12, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float s = max(dot(n, h), 0.0);
    float s4 = s * s; s4 *= s4;
    float s16 = s4 * s4; s16 *= s16;
    float highlight = s16 * s16 * s16 * 0.22; // s^48
    float f = 1.0 - max(dot(n, v), 0.0);
    float rim = f * f * f * 0.10;
    diffuse = albedo * (ambient + uLightColor * wrapped * 0.62);
    specular = vec3(highlight + rim) * uLightColor;
}
)";

// Built three times, plain, with a texture (LIT_TEXTURED) and cut out as a rounded square
// (LIT_ROUNDED_FACE), after the version line and LIGHTING.
inline constexpr const char* LIT_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix, the normal matrix (lit flag in the first column's w), the colour.
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aNormal0;
layout(location = 9) in vec4 aNormal1;
layout(location = 10) in vec4 aNormal2;
layout(location = 11) in vec4 aInstanceColor;
uniform mat4 uViewProj;
out vec4 vColor;
#ifdef LIT_TEXTURED
out vec3 vSpecular;
#endif
#if defined(LIT_TEXTURED) || defined(LIT_ROUNDED_FACE)
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 uColor = aInstanceColor;
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
#if defined(LIT_TEXTURED) || defined(LIT_ROUNDED_FACE)
    vUv = aUv;
#endif
    if (aNormal0.w < 0.5) {
        vColor = uColor;
#ifdef LIT_TEXTURED
        vSpecular = vec3(0.0);
#endif
        return;
    }
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
    vec3 diffuse, specular;
    Shade(n, world.xyz, uColor.rgb, diffuse, specular);
#ifdef LIT_TEXTURED
    vColor = vec4(diffuse, uColor.a);
    vSpecular = specular;
#else
    vColor = vec4(diffuse + specular, uColor.a); // one varying: interpolation is per pixel cost
#endif
}
)";

// The smoothed outline of a lit mesh: a strip one pixel wide around its silhouette, opaque on the
// silhouette and clear at its outer rim, pushed out in screen space. Where there is no
// multisampling this is the whole of the edges' anti-aliasing, and it costs a few thousand pixels.
inline constexpr const char* EDGE_VS = R"(
layout(location = 0) in vec3 aPosition; // world, on the silhouette
layout(location = 1) in vec3 aNormal;   // world
layout(location = 2) in vec2 aOffset;   // pixels outward
layout(location = 3) in vec4 aColor;    // the mesh's colour; alpha 0 on the outer rim
layout(location = 4) in float aLit;
uniform mat4 uViewProj;
uniform vec2 uPixelToClip;
out vec4 vColor;
void main() {
    vec4 clip = uViewProj * vec4(aPosition, 1.0);
    clip.xy += aOffset * uPixelToClip * clip.w;
    gl_Position = clip;
    vec3 color = aColor.rgb;
    if (aLit > 0.5) {
        vec3 diffuse, specular;
        Shade(normalize(aNormal), aPosition, aColor.rgb, diffuse, specular);
        color = diffuse + specular;
    }
    vColor = vec4(color, aColor.a);
}
)";

inline constexpr const char* EDGE_FS = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The rounded square's edge is smoothed over a pixel, measured by how fast the distance to it
// changes on screen. Pixels wholly outside come out clear but are not dropped: a shader that may
// drop pixels has its depth test moved after it, and the tiles are mostly hidden under their
// pieces. The clear rim's depth hides nothing, as nothing is drawn under the board's tiles.
// uFace: half the side and the corner radius in mesh units; uFaceSmooth 0 gives a hard edge.
inline constexpr const char* LIT_FS = R"(
precision mediump float;
in vec4 vColor;
#ifdef LIT_TEXTURED
in vec3 vSpecular;
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef LIT_ROUNDED_FACE
in highp vec2 vUv;
uniform highp vec2 uFace;
uniform float uFaceSmooth;
#endif
out vec4 fragColor;
void main() {
#ifdef LIT_TEXTURED
    vec4 t = texture(uTex, vUv);
    fragColor = vec4(vColor.rgb * t.rgb + vSpecular, vColor.a * t.a);
#elif defined(LIT_ROUNDED_FACE)
    highp vec2 q = abs((vUv - 0.5) * 2.0 * uFace.x) - vec2(uFace.x - uFace.y);
    highp float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uFace.y;
    highp float w = max(fwidth(d), 1e-6);
    float coverage = uFaceSmooth > 0.5 ? clamp(0.5 - d / w, 0.0, 1.0) : step(d, 0.0);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
#else
    fragColor = vColor;
#endif
}
)";

inline constexpr const char* QUAD_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* SPRITE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (c.a <= uAlphaCutoff) discard;
    fragColor = c;
}
)";

inline constexpr const char* SMOOTH_QUAD_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aEdge;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aEdge;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A pixel whose centre lies d pixels inside the quad's border is covered by about d + 1/2; the
// screen-space rate of the across-quad coordinate turns it into pixels at any tilt.
inline constexpr const char* SMOOTH_SPRITE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vEdge;
uniform sampler2D uTex;
uniform float uAlphaCutoff;
out vec4 fragColor;
float Cover(float t) {
    return clamp(min(t, 1.0 - t) / max(fwidth(t), 1e-5) + 0.5, 0.0, 1.0);
}
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    c.a *= Cover(vEdge.x) * Cover(vEdge.y);
    if (c.a <= uAlphaCutoff) discard;
    fragColor = c;
}
)";

// Signed-distance text: the edge is smoothed over one screen pixel at any size.
inline constexpr const char* TEXT_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    if (a * vColor.a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Backdrops are smooth by nature, so they are shaded per vertex on a coarse grid: the fragment
// stage then costs no more than a flat fill. colorA at the bottom, colorB at the top; a plain
// backdrop passes the same colour twice.
inline constexpr const char* BACKDROP_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform sampler2D uTex;
uniform vec4 uColorA;
uniform vec4 uColorB;
out vec4 vColor;
void main() {
    vec2 uv = aPosition.xy * 0.5 + 0.5;
    float t = smoothstep(0.0, 1.0, uv.y);
    vColor = textureLod(uTex, uv, 0.0) * mix(uColorA, uColorB, t);
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

// A slow gradient spans a dozen 8-bit levels over the whole screen and shows them as bands; an
// ordered pattern of a fraction of a level per pixel (four phases in every 2 x 2 block) hides the
// steps at the least cost per pixel a full-screen pass can bear on a software rasteriser. It needs
// highp: pixel coordinates run to thousands, past what mediump can take the fraction of.
inline constexpr const char* BACKDROP_FS = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    highp float phase = fract(dot(gl_FragCoord.xy, vec2(0.5, 0.75)));
    fragColor = vec4(vColor.rgb + (float(phase) - 0.5) * (1.0 / 255.0), vColor.a);
}
)";

// Vertex colours only: contact shades and other soft shapes shaded per vertex.
inline constexpr const char* SOLID_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace Shaders
