// The starfield: the finished image becomes a sky of stars whose density follows its colours,
// and the settings of the "Starfield" dialog.
#pragma once

namespace threed {

struct StarfieldSettings {
    double density = 30;           // pixels per star, 1..100 when used
    double clumpiness = 100;       // percent, 1..100 when used
    double ratio = 5;              // dim to bright stars, 1..100 when used
    bool batch_starfield = false;  // "starfield=yes": a batch run makes one before saving
};
extern StarfieldSettings starfield;

// The star value of colour c with `colours` colours, density n, clump (16.16) and ratio k;
// draws from the random source.
int star_value(int c, int colours, int n, long clump, int k);

// 0 finished, 1 interrupted, -1 the palette "altern.map" could not be loaded.
int make_starfield();

}  // namespace threed
