// Small vector routines shared by the view, the cursor, the drawing model and the exporters.
#pragma once

// A world point or direction in single-precision millimetres.
struct Vec3 {
  float x, y, z;
};

// Exchanges two 4-byte values.
void Swap(float& a, float& b);
void Swap(int& a, int& b);

// len := the length of (x, y, z); the vector is divided by it unless it is 0 (then unchanged).
void Normalize(float& x, float& y, float& z, float& len);
void Normalize(double& x, double& y, double& z, double& len);

// (ox, oy, oz) := (x, y, z) normalised; len its length.
void NormalizedCopy(float x, float y, float z, float& ox, float& oy, float& oz, float& len);
void NormalizedCopy(double x, double y, double z, double& ox, double& oy, double& oz, double& len);

// c := a x b.
void Cross(float ax, float ay, float az, float bx, float by, float bz, float& cx, float& cy,
           float& cz);
void Cross(double ax, double ay, double az, double bx, double by, double bz, double& cx, double& cy,
           double& cz);

// n := a x b normalised (left as a x b when that is the zero vector); len its length.
void UnitNormal(float ax, float ay, float az, float bx, float by, float bz, float& nx, float& ny,
                float& nz, float& len);
void UnitNormal(double ax, double ay, double az, double bx, double by, double bz, double& nx,
                double& ny, double& nz, double& len);

// d := a . b.
void Dot(float ax, float ay, float az, float bx, float by, float bz, float& d);

// d2 := squared distance from the 2D point p to the segment a-b.
void SegmentDistance2(float px, float py, float ax, float ay, float bx, float by, float& d2);

// Turns p by angle (radians) about the axis through P1 and P2.
void RotateAboutAxis(float x1, float y1, float z1, float x2, float y2, float z2, float angle,
                     float& x, float& y, float& z);

// p := p - 2 (n.p - d) n: the mirror image of p in the plane n.p = d (n taken as unit).
void MirrorInPlane(float nx, float ny, float nz, float d, float& x, float& y, float& z);
