// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, a closed terminal) end the
// viewer through its event loop, so the window's save routine still runs.
#pragma once

// Needs a QCoreApplication; call once at start-up.
void QuitOnSignals();
