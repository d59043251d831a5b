// A seccomp filter through libseccomp: every call is allowed except those that reach outside.
// A list of what is forbidden, not of what is allowed: the decoders, Qt, the C library and
// the sanitizers of the test build make many calls between them, and none of those that reach a
// file, a socket or a program is needed once the libraries and fonts are in.
#include "sandbox.h"

#include <seccomp.h>

#include <cerrno>
#include <sched.h>

#include <sys/prctl.h>

namespace sandbox {
namespace {

// Reaching a file by name (to open, make, change or remove it), a socket, another process.
constexpr const char* kForbidden[] = {
    "open", "openat", "openat2", "creat", "open_by_handle_at", "name_to_handle_at",
    "truncate", "unlink", "unlinkat", "rename", "renameat", "renameat2", "link", "linkat",
    "symlink", "symlinkat", "mkdir", "mkdirat", "rmdir", "mknod", "mknodat", "chmod", "fchmodat",
    "chown", "lchown", "fchownat", "utime", "utimes", "utimensat", "futimesat", "chdir", "chroot",
    "mount", "umount2", "pivot_root", "socket", "socketpair", "connect", "bind", "listen", "accept",
    "accept4", "execve", "execveat", "ptrace", "process_vm_readv", "process_vm_writev", "kill",
    "tkill", "io_uring_setup", "bpf", "perf_event_open", "userfaultfd", "fanotify_init",
    "inotify_init", "inotify_init1", "memfd_secret", "setns", "unshare", "keyctl", "add_key",
    "request_key",
};

constexpr const char* kNoNewProcesses[] = {"fork", "vfork"};

bool forbid(scmp_filter_ctx ctx, const char* name) {
    const int nr = seccomp_syscall_resolve_name(name);
    if (nr == __NR_SCMP_ERROR) return true;   // not a call on this machine
    return seccomp_rule_add(ctx, SCMP_ACT_KILL_PROCESS, nr, 0) == 0;
}

}  // namespace

bool lockDown(bool noNewProcesses) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) return false;
    bool ok = seccomp_attr_set(ctx, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    for (const char* name : kForbidden) ok = ok && forbid(ctx, name);
    if (noNewProcesses) {
        for (const char* name : kNoNewProcesses) ok = ok && forbid(ctx, name);
        // Threads stay: Qt's painter fills a large picture on several. clone3 hides its flags from
        // the filter, so it answers "no such call" and the C library falls back to clone, whose
        // flags can be read: one without CLONE_THREAD would be a new process.
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_KILL_PROCESS, SCMP_SYS(clone), 1,
                                    SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    }
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

}  // namespace sandbox
