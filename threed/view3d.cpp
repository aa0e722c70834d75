// The 3D option record and its reset.
#include "threed/view3d.h"

#include <utility>

namespace threed {

View3D view3d;

void reset_3d_group() {
    View3D fresh;
    fresh.fullcolor = view3d.fullcolor;
    fresh.targa_overlay = view3d.targa_overlay;
    fresh.usegrayscale = view3d.usegrayscale;
    fresh.monitorwidth = view3d.monitorwidth;
    fresh.lightname = std::move(view3d.lightname);
    view3d = std::move(fresh);
}

}  // namespace threed
