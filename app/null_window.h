// The window hooks of morvalen: an event source that never has events. Messages go to
// standard error; SIGINT and SIGTERM end the queue, which interrupts the calculation (a save in
// progress completes first); a second signal removes the file being written and ends the run.
#pragma once

namespace app {

void install_null_window();
// True once SIGINT or SIGTERM arrived.
bool interrupted_by_signal();

}  // namespace app
