// The decoding helper's sandbox: once its libraries are loaded it may no longer open a file,
// make a socket or start a program.
#pragma once

namespace sandbox {

// Locks the calling process (every thread) down for good; a forbidden call kills the process at
// once (SIGSYS), so a decoder led astray by a file can never go on to do harm. With
// noNewProcesses, no new process may be started either, only threads (the process that
// decodes one picture).
// False when the kernel refused the filter: the caller must then not go on.
bool lockDown(bool noNewProcesses);

}  // namespace sandbox
