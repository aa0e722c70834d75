// The compatibility marks shared by the engine and the restore code.
#include "engine/compatibility.h"

namespace engine {

Compatibility compat;

}  // namespace engine
