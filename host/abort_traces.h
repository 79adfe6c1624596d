// What a host process shows when a library aborts it: the board
// configuration aborts when its board-support library cannot be opened, and
// the trace that names the library would otherwise die with the process.
#pragma once

namespace host {

// From now on an abort prints the last error traces to stderr first.
void show_traces_on_abort();

}  // namespace host
