#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace Shaders {

inline constexpr const char* LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Soft studio lighting: wrapped diffuse, a sky/ground ambient, a gentle highlight and a rim, so
// flat-coloured pieces still read as solid objects.
inline constexpr const char* LIT_FS = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uLit;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    if (uLit < 0.5) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    vec3 l = normalize(-uLightDir);
    vec3 v = normalize(uCameraPos - vWorld);
    float wrapped = clamp((dot(n, l) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = uAmbient * mix(0.78, 1.12, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.22;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.10;
    vec3 color = base.rgb * (ambient + uLightColor * wrapped * 0.62) + vec3(spec + rim) * uLightColor;
    fragColor = vec4(color, base.a);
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

inline constexpr const char* BACKDROP_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

// colorA at the bottom, colorB at the top; a plain backdrop passes the same colour twice.
inline constexpr const char* BACKDROP_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColorA;
uniform vec4 uColorB;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    fragColor = texture(uTex, vUv) * mix(uColorA, uColorB, t);
}
)";

} // namespace Shaders
