#pragma once
// Material property names, written once: content sets them, the renderer reads them, and a typo in
// one place would silently draw white.
namespace ShaderProperty {
inline constexpr const char* MainTex = "_MainTex";
inline constexpr const char* Color = "_Color";
inline constexpr const char* ColorA = "_ColorA";
inline constexpr const char* ColorB = "_ColorB";
} // namespace ShaderProperty
