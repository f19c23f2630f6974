#pragma once
// Vectors and points of space.
//
// As in the plane, a Point3 is usable wherever a Vector3 is expected: the
// viewing transform, for one, takes the dot product of a direction with the
// eye position.

namespace view3d {

struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  Vector3& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // A true division per component (not a multiplication by 1/s), so that a
  // normalised vector has the same bits as its coordinates divided one by one.
  Vector3& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  Vector3& operator+=(const Vector3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
};

struct Point3 : Vector3 {
  constexpr Point3() = default;
  constexpr Point3(double x_, double y_, double z_) : Vector3(x_, y_, z_) {}
  constexpr explicit Point3(const Vector3& v) : Vector3(v) {}
};

inline bool operator==(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

// Dot product, summed as (x + y) + z.
inline double operator*(const Vector3& a, const Vector3& b) {
  return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

// Cross product a × b.
inline Vector3 operator^(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
  return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(const Vector3& a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline Vector3 operator*(double s, const Vector3& a) {
  return {s * a.x, s * a.y, s * a.z};
}
inline Vector3 operator/(const Vector3& a, double s) {
  return {a.x / s, a.y / s, a.z / s};
}

inline Vector3 operator-(const Point3& a, const Point3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Point3 operator+(const Point3& p, const Vector3& v) {
  return {p.x + v.x, p.y + v.y, p.z + v.z};
}
inline Point3 operator-(const Point3& p, const Vector3& v) {
  return {p.x - v.x, p.y - v.y, p.z - v.z};
}

// Both write "\n(x, y, z)\n" with six decimals to standard output.
void Print(const Point3& p);
void Print(const Vector3& v);

}  // namespace view3d
