// The decoding helper's sandbox: once its libraries are loaded it may do only what decoding a
// picture needs. Nothing of the player's is within its reach but the descriptors it is handed:
// no file but the fonts (read-only), no socket but its own, no other process, no new code.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

// Who is locked down: the helper's server (serves requests on its socket, starts a process per
// picture and waits for it) or a picture's process (decodes and writes its pixels, nothing else;
// it runs under the server's filter too).
enum class Role { Server, Picture };

// Locks the calling process (every thread) down for good: a call off the list kills the process
// at once (SIGSYS), a few that libraries make in passing are answered with an error. socket is
// the one descriptor the server may send and receive on (unused for a picture's process).
// False when the kernel refused: the caller must then not go on.
bool lockDown(Role role, int socket = -1);

// The calls the filter lets through for role, by name, as the kernel's table names them: what a
// test holds against its own list, so the list cannot grow unseen.
std::vector<std::string> allowedCalls(Role role);

// Read-only access beneath these folders and no other file access at all, for this process and
// every process it starts (the kernel's file-access confinement). False when the kernel has no
// such confinement: files then stay shut, fonts too.
bool confineFilesTo(const std::vector<std::string>& folders);

// The folders of every font the machine's font configuration knows.
std::vector<std::string> fontFolders();

// Whether confineFilesTo took hold in this process.
bool filesConfined();

// Closes every descriptor but keep and the anonymous ones the runtime made for itself (event
// counters, epoll sets): nothing of the player's stays open. Returns what is left open.
std::vector<int> closeAllBut(const std::vector<int>& keep);

}  // namespace sandbox
