// The zoom bar: a vertical slider that previews a centred zoom of up to a factor of 100.
#pragma once

namespace win {

void open_zoom_bar();
void reset_zoom_bar();
int zoom_bar_value();

}  // namespace win
