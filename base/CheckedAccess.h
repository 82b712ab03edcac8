// Reporting of a bad index into a checked container: log it and ask the program to close.
#pragma once

// How the program closes its main window after a bad index. Each program installs its own at
// start-up (post WM_CLOSE, or destroy the editor's frame); with none installed nothing closes.
using CloseRequestFn = void (*)();
void SetCloseRequestHandler(CloseRequestFn handler);

// Writes "err V[%d] ( %d , %d )" (or the "L" form for lists) with the index, the element count
// and the element size in bytes to the error-capture log and the report log, then asks the
// program to close. The caller carries on with a valid element.
void ReportBadIndex(char kind, int index, int count, int elementSize);
