// Restoring the settings a saved image carries, and the release rules they follow.
#pragma once

namespace files {

// Whether the current settings rely on the behaviour of an older release (the release a
// saved file records is then the settings' own).
bool release_is_old();

}  // namespace files
