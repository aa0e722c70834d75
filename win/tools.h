// What the two tool windows share: the close requests carried out from the event poll, and
// their stored positions.
#pragma once

namespace win {

// After every dispatched event: destroy the tool windows whose close was requested.
void close_pending_tools();

// Move a tool window to the position stored under the key ("%d, %d"), when one is stored;
// `applying` is set around the move so that the move it causes stores nothing.
void move_to_stored_position(int tool, const char* key, bool& applying);
// Store a tool window's position under the key, unless it is being moved to the stored one.
void store_position(const char* key, int x, int y, bool applying);

}  // namespace win
