#pragma once
// The session's request that a program end (the desktop logging out, a service
// manager stopping it, Ctrl+C in a terminal): SIGTERM, SIGINT and SIGHUP. Instead of
// ending the process at once, each request becomes one byte on a descriptor that the
// program's event loop watches, so the program closes the normal way (its bridge is
// told to quit, its files are closed).

namespace Piattaforma {

// Installs the handlers (once per process) and gives the read end of the descriptor
// (non-blocking, close-on-exec); -1 when it cannot be set up, in which case the
// signals keep their default action.
int AvviaAscoltoRichiestaUscita();

// Reads away the bytes waiting on the descriptor. True when there was at least one.
bool ConsumaRichiestaUscita();

// True from a request until ConsumaRichiestaUscita reads it away: for a wait that runs
// no event loop and must still give up what it waits for once the end is asked.
bool RichiestaUscitaInAttesa();

}  // namespace Piattaforma
