// The ray-trace scene writer: the 3D surface as a text scene in one of seven formats (header,
// per-row framing, one record per triangle or per point, footer), for an outside renderer.
#pragma once

#include <string>

namespace threed {

enum RayKind : int {
    RAY_NONE = 0,
    RAY_DKB = 1,       // DKB / POV-Ray
    RAY_VIVID = 2,
    RAY_RAW = 3,
    RAY_MTV = 4,
    RAY_RAYSHADE = 5,
    RAY_ACROSPIN = 6,
    RAY_DXF = 7,
    RAY_KINDS = 8,
};

// A corner of a triangle: its light coordinates (before perspective) and colour.
struct SceneCorner {
    double x, y, z;
    int colour;
};

// The scene file's name: the ray-trace name with ".ray" when it has no extension.
std::string scene_file_name(const std::string& light_name);

// Create the file and write the header: 0, or -1 after a message (nothing is created).
// width, height: the image size; colours: the colour count of the file being read.
int start_scene(const std::string& name, int kind, bool brief, int width, int height, int colours);
bool scene_open();
// Every row after the first.
void start_scene_row();
// At the last column of every row after the first: 0, or -1 after a write error (the file is
// deleted and the message shown).
int end_scene_row();
void write_triangle(const SceneCorner& a, const SceneCorner& b, const SceneCorner& c);
// The Acrospin kind writes points (numbered within their row) instead of triangles.
void write_point(double x, double y, double z);
// Footer and close: 0, or -1 after a write error.
int finish_scene();
// Give up the scene: the file is removed.
void abandon_scene();

}  // namespace threed
