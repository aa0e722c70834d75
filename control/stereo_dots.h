// The dot pattern of the stereogram's image-map mode: the last image opened, decoded into
// memory (the image shown and its palette stay as they are).
#pragma once

namespace engine {

// With the image-map setting on, decode the last image opened (the restore target) into
// threed::autostereo's dot map: 0, or -1 when there is none or it cannot be read (the map is
// then empty and the stereogram uses random dots).
int load_stereo_dots();

// The transformations the idle loop and a batch run make of a finished image.
int run_stereogram();

}  // namespace engine
