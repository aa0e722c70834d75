// The ray-trace scene writer: the header, row framing, triangle and point records and footer
// of the seven scene formats, with every corner normalised to about -1..1.
#include "threed/ray_trace.h"

#include <cstdarg>
#include <cstdio>

#include "engine/file_names.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/releases.h"
#include "engine/safe_write.h"

namespace threed {

namespace {

// Text for one scene at a time is streamed into a safe file, with all progress held in this single
// shared record. start_scene resets it and writes the header, triangles or points follow row by
// row, and finish_scene adds the footer and commits the file. The first row's output comes
// straight after start_scene; later rows are framed by start_scene_row and end_scene_row. Writes
// aren't checked one by one: the stream's error flag is tested at row ends and at the finish, and
// a failure removes the file.
struct Scene {
    files::SafeFile file;
    bool open = false;
    int kind = RAY_NONE;
    bool brief = false;
    double width = 1, height = 1, colours = 256;
    int row = 0;                 // the row being written, from 0
    int point = 0;               // points written in this row
    int largest_point = 0;       // the largest point number of any row
    long triangles = 0;
    bool row_had_triangles = false;
    double min[3], max[3];       // the row's bounds (DKB)
};
Scene scene;

// The result of vfprintf is dropped because the stream's error flag stays set until someone tests
// it. The stream must be open.
void put(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(scene.file.stream, format, args);
    va_end(args);
}

// The bounds start inside out, so the first corner compared replaces both ends.
void reset_bounds() {
    for (int i = 0; i < 3; i++) scene.min[i] = 999999, scene.max[i] = -999999;
}

// The corner in the scene's coordinates: x and y across the image, z down through the colours.
void normalise(const SceneCorner& c, double out[3]) {
    // For a width of 640, x = 0 gives -1, 320 gives 0 and 640 gives 1.
    out[0] = c.x / scene.width * 2 - 1;
    out[1] = c.y / scene.height * 2 - 1;
    // The sign is flipped: z = 0 gives -1, and with 256 colours z = -256 gives 1.
    out[2] = -(c.z / scene.colours) * 2 - 1;
}

void put_xyz(const double v[3]) { put("% #4.4f % #4.4f % #4.4f ", v[0], v[1], v[2]); }

// A write error: the file is removed and the run told.
int write_failed() {
    // The name is copied first, so the message doesn't depend on what safe_abandon leaves in the
    // file record.
    const std::string name = scene.file.target;
    files::safe_abandon(scene.file);
    scene.open = false;
    engine::stop_message(0, ("OOPS, ran out of disk space. < " + name + " >").c_str());
    return -1;
}

}  // namespace

std::string scene_file_name(const std::string& light_name) {
    return files::with_default_extension(light_name.empty() ? std::string("fract001") : light_name, ".ray");
}

bool scene_open() { return scene.open; }

int start_scene(const std::string& name, int kind, bool brief, int width, int height, int colours) {
    // A scene still open is given up before its record is overwritten, or its file handle would be
    // lost. The reset comes before the kind check, so a bad kind also leaves no scene open.
    if (scene.open) files::safe_abandon(scene.file);
    scene = Scene{};
    if (kind <= RAY_NONE || kind >= RAY_KINDS) return -1;
    if (files::safe_open(scene.file, name) != 0) {
        engine::stop_message(0, ("OOPS, couldn't open  < " + name + " >").c_str());
        return -1;
    }
    scene.open = true;
    scene.kind = kind;
    scene.brief = brief;
    // These are divisors in normalise, so zero or negative sizes are replaced.
    scene.width = width > 0 ? width : 1;
    scene.height = height > 0 ? height : 1;
    scene.colours = colours > 0 ? colours : 256;
    reset_bounds();

    // Each format's own comment mark goes before the credit line; Rayshade's block comment is
    // closed after it.
    switch (kind) {
    case RAY_VIVID: put("//"); break;
    case RAY_MTV: put("#"); break;
    case RAY_RAYSHADE: put("/*\n"); break;
    case RAY_ACROSPIN: put("--"); break;
    default: break;
    }
    if (kind == RAY_DXF) {
        put("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n     2\n  0\nLAYER\n  2\n0\n 70\n     0\n"
            " 62\n     7\n  6\nCONTINUOUS\n  0\nLAYER\n  2\nFRACTAL\n 70\n    64\n 62\n     1\n  6\nCONTINUOUS\n"
            "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n");
    } else {
        put("{ Created by MORVALEN Ver. %#4.2f }\n\n", engine::THIS_RELEASE / 100.0);
    }
    if (kind == RAY_RAYSHADE) put("*/\n");
    if (kind == RAY_DKB) put("DECLARE       F_Dflt = COLOR  RED 0.8 GREEN 0.4 BLUE 0.1\n");
    // Brief scenes set one surface here for the formats that have such a statement, and
    // write_triangle then leaves out the colour of each triangle.
    if (brief) {
        if (kind == RAY_VIVID) put("surf={diff=0.8 0.4 0.1;}\n");
        if (kind == RAY_MTV) put("f 0.8 0.4 0.10.95 0.05 5 0 0\n");
        if (kind == RAY_RAYSHADE) put("applysurf diffuse 0.8 0.4 0.1");
    }
    // DXF is read as pairs of code and value lines, so a stray blank line would put the pairs out
    // of step.
    if (kind != RAY_DXF) put("\n");
    if (kind == RAY_RAYSHADE)
        put("/* make a gridded aggregate. this size grid is fast for landscapes. */\n"
            "/* make z grid = 1 always for landscapes. */\n\ngrid 33 25 1\n");
    if (kind == RAY_ACROSPIN) put("Set Layer 1\nSet Color 2\nEndpointList X Y Z Name\n");
    return 0;
}

void start_scene_row() {
    if (!scene.open) return;
    // Row 0 is the one written before the first call, so this call begins row 1.
    scene.row++;
    scene.point = 0;
    scene.row_had_triangles = false;
    reset_bounds();
    if (scene.kind == RAY_DKB) put("COMPOSITE\n");
}

int end_scene_row() {
    if (!scene.open) return 0;
    if (scene.kind == RAY_DKB) {
        // Without triangles the bounds still hold their starting values, so no box is written,
        // though the COMPOSITE is closed all the same.
        if (scene.row_had_triangles) {
            for (int i = 0; i < 3; i++) {
                // The box is widened by about 1% a side: -1..1 becomes -1.02..1.0202, the second
                // step using the new minimum. A flat axis gets a fixed margin so that the box has
                // some thickness.
                if (scene.min[i] != scene.max[i]) {
                    scene.min[i] -= (scene.max[i] - scene.min[i]) * 0.01;
                    scene.max[i] += (scene.max[i] - scene.min[i]) * 0.01;
                } else {
                    scene.min[i] -= 0.01;
                    scene.max[i] += 0.01;
                }
            }
            put(" BOUNDED_BY\n  INTERSECTION\n");
            static const char* const normals[6] = {"-1.0  0.0  0.0 ", " 1.0  0.0  0.0 ", " 0.0 -1.0  0.0 ",
                                                   " 0.0  1.0  0.0 ", " 0.0  0.0 -1.0 ", " 0.0  0.0  1.0 "};
            for (int i = 0; i < 6; i++) {
                // Even i is the low side of axis i / 2 and odd i the high side. The low planes
                // face the negative way, so their distance is negated: a minimum of -1.02 is
                // written as 1.020.
                const double value = (i & 1) ? scene.max[i / 2] : -scene.min[i / 2];
                put("   PLANE <%s> % #4.3f END_PLANE\n", normals[i], value);
            }
            put("  END_INTERSECTION\n END_BOUND\n");
        }
        put("END_COMPOSITE\n");
    }
    if (scene.kind != RAY_RAYSHADE && scene.kind != RAY_ACROSPIN && scene.kind != RAY_DXF) put("\n");
    if (std::ferror(scene.file.stream)) return write_failed();
    return 0;
}

void write_triangle(const SceneCorner& a, const SceneCorner& b, const SceneCorner& c) {
    if (!scene.open || scene.kind == RAY_ACROSPIN) return;
    const SceneCorner* corners[3] = {&a, &b, &c};
    double v[3][3];
    for (int i = 0; i < 3; i++) normalise(*corners[i], v[i]);
    // Two equal corners make no triangle.
    auto same = [](const SceneCorner& p, const SceneCorner& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    if (same(a, b) || same(b, c) || same(a, c)) return;

    double rgb[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++) {
        // The mask keeps the index within 256 palette entries. Three corners at 63 sum to 189,
        // which the factor turns into 1.0.
        for (int i = 0; i < 3; i++) rgb[k] += engine::palette.dac[corners[i]->colour & 0xFF][k];
        rgb[k] *= 0.005291005;  // the average 6-bit component over 63
    }
    const bool colour = !scene.brief;
    switch (scene.kind) {
    case RAY_DKB:
        put(" OBJECT\n  TRIANGLE ");
        for (int i = 0; i < 3; i++) {
            put("\n      <");
            put_xyz(v[i]);
            put(">");
        }
        put(" END_TRIANGLE \n");
        if (colour)
            put("  TEXTURE\n      COLOR  RED% #4.4f GREEN% #4.4f BLUE% #4.4f\n"
                "      AMBIENT 0.25 DIFFUSE 0.75 END_TEXTURE\n",
                rgb[0], rgb[1], rgb[2]);
        // This colour is written in brief scenes too, and relies on the F_Dflt declaration in the
        // header.
        put("  COLOR  F_Dflt  END_OBJECT");
        // The row's box grows around each corner here, for end_scene_row to write out.
        for (int i = 0; i < 3; i++)
            for (int k = 0; k < 3; k++) {
                if (v[i][k] < scene.min[k]) scene.min[k] = v[i][k];
                if (v[i][k] > scene.max[k]) scene.max[k] = v[i][k];
            }
        put("\n");
        break;
    case RAY_VIVID:
        if (colour) {
            put("surf={diff=");
            put_xyz(rgb);
            put(";}\n");
        }
        put("polygon={points=3;");
        for (int i = 0; i < 3; i++) {
            put("\n vertex =  ");
            put_xyz(v[i]);
            put(";");
        }
        put("}\n");
        break;
    case RAY_RAW:
        if (colour) put_xyz(rgb);
        for (int i = 0; i < 3; i++) {
            put("\n");
            put_xyz(v[i]);
        }
        if (colour) put("\n");
        put("\n");
        break;
    case RAY_MTV:
        if (colour) {
            put("f");
            put_xyz(rgb);
            put("0.95 0.05 5 0 0\n");
        }
        put("p 3");
        // The corners go out in reverse, which turns the winding round compared with the DKB,
        // Vivid and raw records.
        for (int i = 2; i >= 0; i--) {
            put("\n ");
            put_xyz(v[i]);
        }
        put("\n");
        break;
    case RAY_RAYSHADE:
        if (colour) {
            put("applysurf diffuse ");
            put_xyz(rgb);
            put("\n");
        }
        put("triangle");
        for (int i = 2; i >= 0; i--) {
            put("\n ");
            put_xyz(v[i]);
        }
        put("\n");
        break;
    case RAY_DXF: {
        // The face takes its first corner's colour number, not the average, held to 1..255. It's
        // written even in brief scenes.
        int first = a.colour < 1 ? 1 : a.colour > 255 ? 255 : a.colour;
        put("  0\n3DFACE\n  8\nFRACTAL\n 62\n%3d\n", first);
        const int corner_of[4] = {0, 1, 2, 2};  // the third corner closes the face again
        // The group code's tens digit gives the axis and its units digit the corner: 10, 20, 30
        // are x, y, z of the first, and 13, 23, 33 of the fourth.
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++) put("%3d\n%g\n", 10 * (k + 1) + i, v[corner_of[i]][k]);
        break;
    }
    default: break;
    }
    scene.row_had_triangles = true;
    scene.triangles++;
}

void write_point(double x, double y, double z) {
    if (!scene.open || scene.kind != RAY_ACROSPIN) return;
    double v[3];
    normalise(SceneCorner{x, y, z, 0}, v);
    // The name must match those built in finish_scene: the first point of the first row is R0C0.
    put("% #4.4f % #4.4f % #4.4f R%dC%d\n", v[0], v[1], v[2], scene.row, scene.point);
    if (scene.point > scene.largest_point) scene.largest_point = scene.point;
    scene.point++;
}

void abandon_scene() {
    if (scene.open) files::safe_abandon(scene.file);
    scene.open = false;
}

int finish_scene() {
    if (!scene.open) return 0;
    const int kind = scene.kind;
    if (kind != RAY_RAYSHADE && kind != RAY_DXF) put("\n");
    if (kind == RAY_VIVID) put("\n\n//");
    if (kind == RAY_MTV) put("\n\n#");
    if (kind == RAY_RAYSHADE)
        put("end\n\n/*good landscape:*/\nscreen 640 480\neyep 0 2.1 0.8\nlookp 0 0 -0.95\nlight 1 point -2 1 1.5\n"
            "background .3 0 0\nreport verbose\n\n/*");
    if (kind == RAY_ACROSPIN) {
        put("LineList From To\n");
        // The links assume a full grid, with every row holding points 0 to last_point. Each point
        // joins its right, lower and upper right neighbours where they exist, so a 2 by 2 grid
        // gives 5 lines: the square and one diagonal.
        const int last_row = scene.row, last_point = scene.largest_point;
        for (int i = 0; i <= last_row; i++)
            for (int j = 0; j <= last_point; j++) {
                if (j < last_point) put("R%dC%d R%dC%d\n", i, j, i, j + 1);
                if (i < last_row) put("R%dC%d R%dC%d\n", i, j, i + 1, j);
                if (i > 0 && j < last_point) put("R%dC%d R%dC%d\n", i, j, i - 1, j + 1);
            }
        put("\n\n--");
    }
    if (kind == RAY_DXF) put("  0\nENDSEC\n  0\nEOF\n");
    else put("{ No. Of Triangles = %ld }*/\n\n", scene.triangles);
    // The flag is tested before the commit, so a scene with a failed write is removed and not put
    // in place.
    if (std::ferror(scene.file.stream)) return write_failed();
    const std::string name = scene.file.target;
    // The scene counts as closed whether or not the commit succeeds, so a later abandon_scene
    // won't touch the file again.
    scene.open = false;
    if (files::safe_commit(scene.file) != 0) {
        engine::stop_message(0, ("OOPS, ran out of disk space. < " + name + " >").c_str());
        return -1;
    }
    return 0;
}

}  // namespace threed
