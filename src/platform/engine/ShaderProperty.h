#pragma once
// Material property names live here once, so content and renderer cannot disagree on a spelling.
namespace ShaderProperty {
inline constexpr const char* MainTex = "_MainTex";
inline constexpr const char* Color = "_Color";
inline constexpr const char* ColorA = "_ColorA";
inline constexpr const char* ColorB = "_ColorB";
} // namespace ShaderProperty
