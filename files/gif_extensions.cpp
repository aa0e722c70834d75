// The blocks written after a saved image's data. None yet: images are saved as pictures
// only, and the stream goes straight on to its trailer.
#include "files/gif_extensions.h"

namespace files {

int write_extension_blocks(FILE* /*out*/) { return 0; }

}  // namespace files
