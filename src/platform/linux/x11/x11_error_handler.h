// Xlib reports protocol errors to one process-wide handler whose default
// prints the error and ends the program. Windows come and go on other
// connections than the one that names them (SDL wakes its event wait by
// sending an event to its window from a second connection, which can reach
// the server after the window is gone), so such an error is a race, not a
// reason for the home screen to end: it is logged and the program goes on.
#pragma once

namespace platform {

// Replaces the default handler; handlers installed for a while later (the
// error traps) put this one back when they end.
void install_x11_error_handler();

}  // namespace platform
