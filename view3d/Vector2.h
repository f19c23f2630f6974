#pragma once
// Vectors and points of the plane.
//
// A Point2 is a Vector2 with a position's meaning: it is usable wherever a
// vector is expected (dot products, comparisons), and the few operations that
// mix the two keep track of which is which (point − point is a vector, point
// + vector is a point).

namespace view3d {

struct Vector2 {
  double x = 0;
  double y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

  Vector2& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  // A true division per component, so that dividing by a length gives the
  // same bits as dividing each coordinate by it.
  Vector2& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  Vector2& operator+=(const Vector2& b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
};

struct Point2 : Vector2 {
  constexpr Point2() = default;
  constexpr Point2(double x_, double y_) : Vector2(x_, y_) {}
  constexpr explicit Point2(const Vector2& v) : Vector2(v) {}
};

inline bool operator==(const Vector2& a, const Vector2& b) {
  return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
  return !(a == b);
}

// Dot product.
inline double operator*(const Vector2& a, const Vector2& b) {
  return a.x * b.x + a.y * b.y;
}

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(const Vector2& a) {
  return {-a.x, -a.y};
}
inline Vector2 operator*(const Vector2& a, double s) {
  return {a.x * s, a.y * s};
}
inline Vector2 operator*(double s, const Vector2& a) {
  return {s * a.x, s * a.y};
}
inline Vector2 operator/(const Vector2& a, double s) {
  return {a.x / s, a.y / s};
}

inline Vector2 operator-(const Point2& a, const Point2& b) {
  return {a.x - b.x, a.y - b.y};
}
inline Point2 operator+(const Point2& p, const Vector2& v) {
  return {p.x + v.x, p.y + v.y};
}
inline Point2 operator-(const Point2& p, const Vector2& v) {
  return {p.x - v.x, p.y - v.y};
}

// Both write "\n(x, y)\n" with six decimals to standard output.
void Print(const Point2& p);
void Print(const Vector2& v);

}  // namespace view3d
