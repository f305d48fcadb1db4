#pragma once
// Material property names live here once, so content and renderer cannot disagree on a spelling.
namespace ShaderProperty {
inline constexpr const char* MainTex = "_MainTex";
inline constexpr const char* Color = "_Color";
inline constexpr const char* ColorA = "_ColorA";
inline constexpr const char* ColorB = "_ColorB";
// A float: non-zero draws the sprite over everything, nearer geometry included (pointers, hints).
inline constexpr const char* Overlay = "_Overlay";
} // namespace ShaderProperty
