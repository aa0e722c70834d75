// The live palette table and the display colour of a colour index.
#include "engine/palette.h"

#include "engine/colouring.h"
#include "engine/settings.h"

namespace engine {

PaletteState palette;

void load_default_palette() {
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) palette.dac[i][k] = (uint8_t)(default_palette[i][k] >> 2);
}


}  // namespace engine
