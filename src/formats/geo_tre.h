// The GEO and TRE coordinate files: the points of every polyline and segment with a pen
// number, and the triangles of the surface elements, in world coordinates.
#pragma once

#include <string>

#include "formats/output_file.h"
#include "base/vector.h"

// The whole GEO file: title (editable), the points of every object, the end line. Returns true.
bool WriteGeo(OutputFile& f, std::string& extra);
// The GEO lines of the current object (output mode 3).
void GeoObject();
// The whole TRE file: title (editable), " 0", the triangles of every object. Returns true.
bool WriteTre(OutputFile& f, std::string& extra);
// The TRE lines of the current object (output mode 5).
void TreObject();
// A quadrilateral as two triangles, split along its shorter diagonal.
void TreQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

// One GEO point line and one TRE triangle line, without line ends.
std::string GeoLine(float x, float y, float z, int pen);
std::string TreLine(const Vec3& a, const Vec3& b, const Vec3& c);

extern OutputFile* GeoTreFile;  // while WriteGeo or WriteTre runs

// GeoObject and TreObject as the drawing model's GEO and TRE outputs, no file open; can run
// again.
void InitGeoTre();
