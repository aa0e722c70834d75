// The tool windows' close requests, served after every event the main window dispatches.
#pragma once

namespace win {

void close_pending_tools();

}  // namespace win
