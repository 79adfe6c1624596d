// What a host process shows when a library aborts it: the board
// configuration aborts when its board-support library cannot be opened, and
// the trace that names the library would otherwise die with the process.
#pragma once

namespace host {

// From now on an abort prints the last error traces to stderr first (or, when
// the trace store is in use at that moment, a line saying they could not be
// read), then ends the process by SIGABRT. stdout is not flushed then: a host
// that wants its completed lines kept makes stdout line-buffered.
void show_traces_on_abort();

}  // namespace host
