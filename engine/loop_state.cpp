// The main loop's state, and the end-of-run clean-up that the loop, the option language and
// the services call when a run stops.
#include "engine/loop_state.h"

#include "engine/disk_video.h"
#include "engine/memory_handles.h"
#include "engine/resume.h"

namespace engine {

MainLoop loop;

void end_of_run() {
    resume_close();
    // Then every other handle and the disk-video store; any handle left is reported.
    files::end_disk();
    files::release_all_handles();
}

}  // namespace engine
