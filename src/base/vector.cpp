// Small vector routines in single precision with double-precision twins.
#include "base/vector.h"

#include <algorithm>
#include <cmath>

// Computes lengths, products, distances, rotations and mirror images by component arithmetic,
// handing results back through reference parameters and keeping no state. The float and double
// overloads of normalising and the cross product share templates, so each calculates in its own
// precision. A zero vector passes through undivided with length 0, which the unit normal and the
// rotation inherit.
void Swap(float& a, float& b) { std::swap(a, b); }
void Swap(int& a, int& b) { std::swap(a, b); }

template <class T>
static void NormalizeT(T& x, T& y, T& z, T& len) {
  len = std::sqrt(x * x + y * y + z * z);
  // Dividing by 0 would give NaN components; callers can recognise this case by len == 0.
  if (len == 0) return;
  x /= len;
  y /= len;
  z /= len;
}

void Normalize(float& x, float& y, float& z, float& len) { NormalizeT(x, y, z, len); }
void Normalize(double& x, double& y, double& z, double& len) { NormalizeT(x, y, z, len); }

void NormalizedCopy(float x, float y, float z, float& ox, float& oy, float& oz, float& len) {
  ox = x, oy = y, oz = z;
  Normalize(ox, oy, oz, len);
}

void NormalizedCopy(double x, double y, double z, double& ox, double& oy, double& oz, double& len) {
  ox = x, oy = y, oz = z;
  Normalize(ox, oy, oz, len);
}

template <class T>
static void CrossT(T ax, T ay, T az, T bx, T by, T bz, T& cx, T& cy, T& cz) {
  T rx = ay * bz - by * az, ry = az * bx - bz * ax, rz = ax * by - bx * ay;
  cx = rx, cy = ry, cz = rz;  // through temporaries: c may alias a or b
}

void Cross(float ax, float ay, float az, float bx, float by, float bz, float& cx, float& cy,
           float& cz) {
  CrossT(ax, ay, az, bx, by, bz, cx, cy, cz);
}

void Cross(double ax, double ay, double az, double bx, double by, double bz, double& cx, double& cy,
           double& cz) {
  CrossT(ax, ay, az, bx, by, bz, cx, cy, cz);
}

// len is the length before division, the area of the parallelogram a and b span, so it is 0 for
// parallel vectors.
void UnitNormal(float ax, float ay, float az, float bx, float by, float bz, float& nx, float& ny,
                float& nz, float& len) {
  Cross(ax, ay, az, bx, by, bz, nx, ny, nz);
  Normalize(nx, ny, nz, len);
}

void UnitNormal(double ax, double ay, double az, double bx, double by, double bz, double& nx,
                double& ny, double& nz, double& len) {
  Cross(ax, ay, az, bx, by, bz, nx, ny, nz);
  Normalize(nx, ny, nz, len);
}

void Dot(float ax, float ay, float az, float bx, float by, float bz, float& d) {
  d = ax * bx + ay * by + az * bz;
}

void SegmentDistance2(float px, float py, float ax, float ay, float bx, float by, float& d2) {
  float ex = bx - ax, ey = by - ay;
  float l = ex * ex + ey * ey;
  float dax = ax - px, day = ay - py, dbx = bx - px, dby = by - py;
  float toA = dax * dax + day * day, toB = dbx * dbx + dby * dby;
  if (l > 0) {
    // c is the cross product of the edge and a - p, so c * c / l is the squared distance to the
    // infinite line without a square root. For a = (0, 0), b = (4, 0), p = (1, 3), c is -12 and d2
    // = 144 / 16 = 9.
    float c = ex * day - ey * dax;
    d2 = c * c / l;
  } else {
    d2 = toA;
  }
  // Beyond an end the nearest point is that end, not the foot on the infinite line.
  if (ex * dax + ey * day > 0 || ex * dbx + ey * dby < 0) d2 = std::min(toA, toB);
}

void RotateAboutAxis(float x1, float y1, float z1, float x2, float y2, float z2, float angle,
                     float& x, float& y, float& z) {
  float ux, uy, uz, len;
  NormalizedCopy(x2 - x1, y2 - y1, z2 - z1, ux, uy, uz, len);
  // The point is split into its foot on the axis and a radial part; only the radial part turns. P1
  // and P2 must differ, or there is no direction to turn about.
  float t = (x - x1) * ux + (y - y1) * uy + (z - z1) * uz;
  float cx = x1 + t * ux, cy = y1 + t * uy, cz = z1 + t * uz;
  float rx, ry, rz, rho;
  NormalizedCopy(x - cx, y - cy, z - cz, rx, ry, rz, rho);
  float wx, wy, wz;
  // r x u fixes the sense of rotation: about the axis from the origin to (0, 0, 1), an angle of
  // pi/2 takes (1, 0, 0) to (0, -1, 0).
  Cross(rx, ry, rz, ux, uy, uz, wx, wy, wz);
  float c = rho * std::cos(angle), s = rho * std::sin(angle);
  x = cx + c * rx + s * wx;
  y = cy + c * ry + s * wy;
  z = cz + c * rz + s * wz;
}

void MirrorInPlane(float nx, float ny, float nz, float d, float& x, float& y, float& z) {
  // k is taken before any coordinate changes, since all three steps need the original point. In
  // the plane z = 2, a point at z = 5 gives k = 6 and lands at z = -1.
  float k = 2 * (nx * x + ny * y + nz * z - d);
  x -= k * nx;
  y -= k * ny;
  z -= k * nz;
}
