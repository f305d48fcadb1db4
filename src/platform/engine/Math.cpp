/*
 * Rotation, angle, plane and colour helpers. Euler and EulerAngles must agree on one rotation
 * order, since the second takes apart the matrix that the first one's product stands for. Angles
 * go in and out in degrees and are turned into radians only around the trigonometric calls.
 */
#include "platform/engine/Math.h"

#include <cctype>
#include <cmath>

namespace Math {

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis)); }

Quat Euler(Vec3 degrees)
{
    const Quat rx = AngleAxis(degrees.x, {1, 0, 0});
    const Quat ry = AngleAxis(degrees.y, {0, 1, 0});
    const Quat rz = AngleAxis(degrees.z, {0, 0, 1});
    // The rightmost factor acts first: z, then x, then y.
    return glm::normalize(ry * rx * rz);
}

static float Wrap360(float deg)
{
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // A tiny negative such as -1e-9 becomes 360 after the addition; this brings it back to 0 and
    // keeps the result below 360.
    if (d >= 360.0f - 1e-4f)
        d = 0.0f;
    return d;
}

Vec3 EulerAngles(Quat q)
{
    // Decompose R = Ry * Rx * Rz: the matrix element m[2][1] (row 1, column 2) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    Vec3 e;
    // Within about 0.26 degrees of straight up or down, cos(x) is nearly zero, so the elements
    // used in the other branch are too small to give y and z.
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: fold the whole yaw/roll into y.
        e.x = sx > 0 ? 90.0f : -90.0f;
        e.y = std::atan2(-m[0][2], m[0][0]) * RAD2DEG;
        e.z = 0.0f;
    } else {
        e.x = std::asin(glm::clamp(sx, -1.0f, 1.0f)) * RAD2DEG;
        e.y = std::atan2(m[2][0], m[2][2]) * RAD2DEG;
        e.z = std::atan2(m[0][1], m[1][1]) * RAD2DEG;
    }
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return Identity();
    const Vec3 f = forward / len;
    // With forward (0,0,1) and up (0,1,0) this gives (1,0,0), and u below comes out as (0,1,0): no
    // rotation.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) // looking straight along up: any right axis will do
        r = glm::cross(Vec3(0, 0, 1), f);
    // Still zero when f lies along z as well, so x serves as the right axis.
    if (glm::length(r) < 1e-6f)
        r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float Distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

// The shortest signed turn, from -180 to 180: 350 to 10 gives -340, then 20.
float DeltaAngle(float from, float to)
{
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}

} // namespace Math

// distance uses the normalized member, so normal must be declared before it in the class.
Plane::Plane(Vec3 inNormal, Vec3 inPoint) : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

// From (0,5,0) looking along (0,-1,0) at the plane y = 0, num is -5 and denom -1, so enter is 5. A
// plane behind the ray returns false with a negative enter, a parallel one with 0.
bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float denom = glm::dot(ray.direction, normal);
    const float num = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(denom) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    enter = num / denom;
    return enter > 0.0f;
}

Rgba Rgba::Lerp(Rgba a, Rgba b, float t)
{
    return {Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t), Math::Lerp(a.a, b.a, t)};
}

// "#f80" gives 255, 136 and 0 over 255, as times 17 doubles a digit. Alpha stays 1 when left out,
// and out is untouched on failure.
bool Rgba::TryParseHtml(std::string_view text, Rgba& out)
{
    if (text.empty() || text[0] != '#')
        return false;
    text.remove_prefix(1);
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    auto hex = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
    };
    float ch[4] = {1, 1, 1, 1};
    if (text.size() == 3 || text.size() == 4) {
        for (size_t i = 0; i < text.size(); ++i)
            ch[i] = static_cast<float>(hex(text[i]) * 17) / 255.0f;
    } else if (text.size() == 6 || text.size() == 8) {
        for (size_t i = 0; i < text.size() / 2; ++i)
            ch[i] = static_cast<float>(hex(text[2 * i]) * 16 + hex(text[2 * i + 1])) / 255.0f;
    } else {
        return false;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Equal within a total difference of about 1e-5, which absorbs rounding.
bool operator==(const Rgba& lhs, const Rgba& rhs)
{
    const float dr = lhs.r - rhs.r, dg = lhs.g - rhs.g, db = lhs.b - rhs.b, da = lhs.a - rhs.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
