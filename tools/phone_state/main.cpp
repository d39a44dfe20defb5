// vantoro-phone-state: keeps the registry's phone-state values (operator,
// signal, counters, battery, sound profile, program badges) true to the
// phone's services for sessions without the launcher, which runs the same
// bridge itself (the Today host, for example). Runs until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstring>

#include "device/phone_state_bridge.h"

namespace {

const char usage[] =
    "usage: vantoro-phone-state\n"
    "\n"
    "Follows the modem, power, login and feedback services and the programs'\n"
    "icon counts over D-Bus and keeps the phone-state values of the registry\n"
    "true to them, until interrupted. The launcher does the same while it runs.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    std::fputs(usage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  // Blocked before the bridge's thread starts, so that only sigwait takes them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  PhoneStateBridge bridge;
  if (!bridge.start()) {
    std::fputs("vantoro-phone-state: the bridge's thread could not start\n", stderr);
    return 1;
  }
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
