#pragma once
// Vector, rotation and colour types shared by the engine and the game.
// Rotations follow the engine's convention: Euler (x, y, z) in degrees means Ry * Rx * Rz,
// so z is applied first about fixed axes; a positive yaw turns +x toward -z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

namespace Math {

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
Quat AngleAxis(float degrees, Vec3 axis);
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Angles in [0, 360), the inverse of Euler for every rotation.
Vec3 EulerAngles(Quat q);
// Rotation whose +z points along forward and whose +y leans toward up.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float Distance(Vec3 a, Vec3 b);
float Distance(Vec2 a, Vec2 b);
// Angle arithmetic in degrees, taking the short way round.
float DeltaAngle(float from, float to);

} // namespace Math

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f; // signed distance of the origin along the normal
    Plane() = default;
    Plane(Vec3 inNormal, Vec3 inPoint);
    // True when the ray meets the plane in front of its origin; enter is the distance along it.
    bool Raycast(const Ray& ray, float& enter) const;
};

struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Rgba() = default;
    constexpr Rgba(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Rgba Lerp(Rgba a, Rgba b, float t);
    // "#rgb", "#rrggbb" or "#rrggbbaa"; false (out untouched) when the text is not a colour.
    static bool TryParseHtml(std::string_view text, Rgba& out);
};
// Nearly-equal colours compare equal, so round trips through 8-bit storage stay equal.
bool operator==(const Rgba& lhs, const Rgba& rhs);
inline bool operator!=(const Rgba& lhs, const Rgba& rhs) { return !(lhs == rhs); }
