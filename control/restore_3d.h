// Showing a restored image in 3D: its picture decoded row by row into the 3D transform, once
// or (with glasses) once per eye, instead of being stored.
#pragma once

namespace engine {

// Decode the file being shown through the 3D transform: 0 when every pass reached the end of
// the picture, -1 otherwise (interrupted, a bad file, or a file the transform could not write).
int decode_3d_image();

}  // namespace engine
