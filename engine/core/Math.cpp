/*
 * Implements the rotation, matrix and wrapping functions that are too long for the header.
 * Rotations are built from angle and axis, combined by quaternion product, and then either applied
 * to vectors directly or expanded into a matrix by TRS. Matrices multiply column vectors, so in
 * any product the right-hand factor acts first. EulerAngles undoes Euler and depends on its exact
 * order of turns; change one and the other must follow.
 */
#include "engine/core/Math.h"

namespace sr {

// A quaternion holds half the angle: 90 degrees about z gives sin 45 and cos 45, so (0, 0, 0.707,
// 0.707). The axis may have any length except zero, which would leave no axis and a result that is
// not unit length.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // Most turns in a 2D game are about z alone; the identity factors would change nothing.
    if (d.x == 0 && d.y == 0) return AngleAxis(d.z, {0, 0, 1});
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// fmod keeps the sign, so -90 stays -90 and becomes 270. Values within 0.0005 of a full turn
// become 0, so rounding noise such as -0.0001 does not read as 359.9999.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 359.9995f) r = 0;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sx = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    // asin yields only -90 to 90 degrees for x, so other inputs come back as an equal rotation
    // with different numbers: Euler(120, 0, 0) reads as about (60, 180, 180).
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and only their
        // combination is known. All of it goes to y, and z is set to 0.
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// The product q * v * inverse(q) reduced to two cross products; it holds only for a unit
// quaternion. For 90 degrees about z and (1, 0, 0), t is (0, 1.414, 0) and the sum is (0, 1, 0).
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    return v + t * w + Vec3::Cross(u, t);
}

// Scales first, then rotates, then translates. Each of the first three columns is a rotated axis
// times its scale; q must be unit length.
Mat4 Mat4::TRS(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x; r.m[1] = 2 * (xy + wz) * s.x;       r.m[2] = 2 * (xz - wy) * s.x;       r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;       r.m[5] = (1 - 2 * (xx + zz)) * s.y; r.m[6] = 2 * (yz + wx) * s.y;       r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;       r.m[9] = 2 * (yz - wx) * s.z;       r.m[10] = (1 - 2 * (xx + yy)) * s.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

// Maps the box to -1..1 on each axis, looking down negative z: z = -n becomes -1 and z = -f
// becomes 1. Opposite bounds must differ, as their differences are divisors.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l); o.m[5] = 2 / (t - b); o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l); o.m[13] = -(t + b) / (t - b); o.m[14] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 p;
    float c = 1.f / std::tan(fovY * kDeg2Rad * 0.5f);
    // The -1 puts -z into w, so the later divide shrinks distant points. m[15] must be cleared
    // because a new Mat4 starts as the identity.
    p.m[0] = c / aspect; p.m[5] = c; p.m[10] = (f + n) / (n - f); p.m[11] = -1;
    p.m[14] = 2 * f * n / (n - f); p.m[15] = 0;
    return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A w of 0 is a point at infinity and is returned undivided.
    if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
    return {x, y, z};
}

// Cofactors, transposed, over the determinant. The determinant reuses the first row's cofactors,
// so they must still be unscaled when it is summed.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    Mat4 r;
    float* inv = r.m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix that flattens space, such as one with a zero scale, has no inverse; callers get the
    // identity and no error.
    if (det == 0) return Mat4{};
    det = 1.f / det;
    for (float& v : r.m) v *= det;
    return r;
}

// From 350 to 10 the difference is -340, which wraps to 20; from 10 to 350 it is 340, which
// becomes -20. Exactly 180 stays positive.
float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.f);
    return d > 180.f ? d - 360.f : d;
}

// floor rounds down, so negative input wraps upwards: Repeat(-1, 5) is -1 + 5 = 4. The clamp
// catches rounding at the ends, so length itself can be returned. length must be positive.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }

// Folds a repeat of twice the length: for t = 7 and length 5, 5 - |7 - 5| = 3.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

}  // namespace sr
