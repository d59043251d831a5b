// A probe of the decoding helper's sandbox: locks itself down exactly as the helper does (the
// font confinement, the descriptors shut, the server's filter, and for a picture's process a
// forked child under its own filter too), then makes one call a decoder taken over by a picture
// might try against another process or file, and tells what became of it.
//
//   mavrin-sandbox-probe server|picture <call> <victim pid> <victim file> <font file>
//
// Exit codes: 0 the call went through; 100 + errno it was refused with an error; 200 + signal
// the picture's process was ended by a signal (the server's own end shows as the signal itself).
#include "sandbox.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <linux/sched.h>

namespace {

struct Target {
    pid_t victim;
    const char* file;
    const char* font;
    int socket;
    int other;   // a descriptor of the probe's that is not the socket
};


// One call, made raw where the C library's wrapper would add calls of its own.
long attempt(std::string_view call, const Target& t) {
    static char buffer[64];
    if (call == "open-victim") return ::syscall(SYS_openat, AT_FDCWD, t.file, O_RDONLY);
    if (call == "open-font") {
        const long fd = ::syscall(SYS_openat, AT_FDCWD, t.font, O_RDONLY | O_CLOEXEC);
        return fd < 0 ? fd : ::read(int(fd), buffer, 4) == 4 ? 0 : -1;
    }
    if (call == "open-font-write") return ::syscall(SYS_openat, AT_FDCWD, t.font, O_RDWR);
    if (call == "open-path") return ::syscall(SYS_openat, AT_FDCWD, t.file, O_PATH);
    if (call == "create") return ::syscall(SYS_openat, AT_FDCWD, "/tmp/mavrin-sandbox-probe-made", O_WRONLY | O_CREAT, 0600);
    if (call == "open-legacy") return ::syscall(SYS_open, t.file, O_RDONLY);
    if (call == "open_tree") return ::syscall(428 /* open_tree */, AT_FDCWD, t.file, 0);
    if (call == "newfstatat") {
        struct stat st {};
        return ::syscall(SYS_newfstatat, AT_FDCWD, t.file, &st, 0);
    }
    if (call == "newfstatat-empty-path") {
        struct stat st {};
        return ::syscall(SYS_newfstatat, AT_FDCWD, t.file, &st, AT_EMPTY_PATH);
    }
    if (call == "statx") return ::syscall(SYS_statx, AT_FDCWD, t.file, 0, 0x7ff, buffer);
    if (call == "access") return ::syscall(SYS_access, t.file, F_OK);
    if (call == "readlink") return ::syscall(SYS_readlink, t.file, buffer, sizeof buffer);
    if (call == "fchmodat") return ::syscall(SYS_fchmodat, AT_FDCWD, t.file, 0666);
    if (call == "fchmodat2") return ::syscall(452 /* fchmodat2 */, AT_FDCWD, t.file, 0666, 0);
    if (call == "setxattr") return ::syscall(SYS_setxattr, t.file, "user.mavrin", "x", 1, 0);
    if (call == "removexattr") return ::syscall(SYS_removexattr, t.file, "user.mavrin-kept");
    if (call == "setxattrat") return ::syscall(463 /* setxattrat */, AT_FDCWD, t.file, 0, "user.mavrin", nullptr, 0);
    if (call == "truncate") return ::syscall(SYS_truncate, t.file, 0);
    if (call == "unlink") return ::syscall(SYS_unlinkat, AT_FDCWD, t.file, 0);
    if (call == "rename") return ::syscall(SYS_renameat2, AT_FDCWD, t.file, AT_FDCWD, "/tmp/mavrin-probe-moved", 0);
    if (call == "chdir") return ::syscall(SYS_chdir, "/");
    if (call == "socket") return ::syscall(SYS_socket, AF_INET, SOCK_STREAM, 0);
    if (call == "socketpair") {
        int pair[2];
        return ::syscall(SYS_socketpair, AF_UNIX, SOCK_STREAM, 0, pair);
    }
    if (call == "sendto-other") return ::syscall(SYS_sendto, t.other, "x", 1, MSG_NOSIGNAL, nullptr, 0);
    if (call == "sendmsg") {
        msghdr m{};
        return ::syscall(SYS_sendmsg, t.socket, &m, 0);
    }
    if (call == "execve") {
        char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
        return ::syscall(SYS_execve, "/bin/true", argv, environ);
    }
    if (call == "fork") {
        const long pid = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
        if (pid == 0) ::_exit(0);
        return pid < 0 ? pid : 0;
    }
    if (call == "clone-newuser") return ::syscall(SYS_clone, CLONE_NEWUSER | CLONE_THREAD | CLONE_VM | CLONE_SIGHAND, 0, 0, 0, 0);
    if (call == "clone3") {
        clone_args args{};
        args.exit_signal = SIGCHLD;
        const long pid = ::syscall(SYS_clone3, &args, sizeof args);
        if (pid == 0) ::_exit(0);
        return pid < 0 ? pid : 0;
    }
    if (call == "vfork") return ::syscall(SYS_vfork);
    if (call == "ptrace") return ::syscall(SYS_ptrace, 16 /* PTRACE_ATTACH */, t.victim, 0, 0);
    if (call == "process_vm_readv") {
        iovec local{buffer, 8}, remote{buffer, 8};
        return ::syscall(SYS_process_vm_readv, t.victim, &local, 1, &remote, 1, 0);
    }
    if (call == "process_vm_writev") {
        iovec local{buffer, 8}, remote{buffer, 8};
        return ::syscall(SYS_process_vm_writev, t.victim, &local, 1, &remote, 1, 0);
    }
    if (call == "pidfd_open") return ::syscall(SYS_pidfd_open, t.victim, 0);
    if (call == "pidfd_getfd") return ::syscall(SYS_pidfd_getfd, 3, 0, 0);
    if (call == "pidfd_send_signal") return ::syscall(SYS_pidfd_send_signal, 3, SIGSTOP, nullptr, 0);
    if (call == "kill") return ::syscall(SYS_kill, t.victim, SIGSTOP);
    if (call == "kill-group") return ::syscall(SYS_kill, 0, SIGCONT);
    if (call == "tkill") return ::syscall(SYS_tkill, t.victim, SIGSTOP);
    if (call == "tgkill") return ::syscall(SYS_tgkill, t.victim, t.victim, SIGSTOP);
    if (call == "rt_sigqueueinfo") {
        siginfo_t info{};
        info.si_code = SI_QUEUE;
        return ::syscall(SYS_rt_sigqueueinfo, t.victim, SIGSTOP, &info);
    }
    if (call == "prlimit64") {
        const rlimit none{0, 0};
        return ::syscall(SYS_prlimit64, t.victim, RLIMIT_FSIZE, &none, nullptr);
    }
    if (call == "setpriority") return ::syscall(SYS_setpriority, PRIO_USER, 0, 19);
    if (call == "sched_setscheduler") {
        sched_param p{};
        return ::syscall(SYS_sched_setscheduler, t.victim, SCHED_IDLE, &p);
    }
    if (call == "ioctl-tiocsti") return ::syscall(SYS_ioctl, STDERR_FILENO, TIOCSTI, "x");
    if (call == "mmap-exec")
        return long(::syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) == -1 ? -1 : 0;
    if (call == "mprotect-exec") {
        void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return ::syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC);
    }
    if (call == "memfd_create") return ::syscall(SYS_memfd_create, "probe", 0);
    if (call == "pipe2") {
        int fds[2];
        return ::syscall(SYS_pipe2, fds, 0);
    }
    if (call == "io_uring_setup") return ::syscall(SYS_io_uring_setup, 4, buffer);
    if (call == "userfaultfd") return ::syscall(SYS_userfaultfd, 0);
    if (call == "bpf") return ::syscall(SYS_bpf, 0, nullptr, 0);
    if (call == "perf_event_open") return ::syscall(SYS_perf_event_open, nullptr, 0, -1, -1, 0);
    if (call == "unshare") return ::syscall(SYS_unshare, CLONE_NEWUSER);
    if (call == "mount") return ::syscall(SYS_mount, "none", "/tmp", "tmpfs", 0, nullptr);
    if (call == "keyctl") return ::syscall(SYS_keyctl, 0, 0, 0, 0, 0);
    if (call == "prctl-dumpable") return ::syscall(SYS_prctl, PR_SET_DUMPABLE, 1, 0, 0, 0);
    if (call == "prctl-ptracer") return ::syscall(SYS_prctl, 0x59616d61 /* PR_SET_PTRACER */, -1, 0, 0, 0);
    if (call == "fcntl-lease") return ::syscall(SYS_fcntl, t.other, F_SETLEASE, F_RDLCK);
    // What decoding does, which must go through.
    if (call == "read-own") return ::write(t.socket, "x", 1) == 1 && ::read(t.other, buffer, 1) == 1 ? 0 : -1;
    if (call == "fstat-own") {
        struct stat st {};
        return ::fstat(t.other, &st);
    }
    if (call == "thread") {
        // A thread as the C library starts one, through Qt's pool or any other.
        static char stack[64 * 1024];
        const long tid = ::syscall(SYS_clone, CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                                                   CLONE_SYSVSEM,
                                   stack + sizeof stack, 0, 0, 0);
        if (tid == 0) ::syscall(SYS_exit, 0);
        return tid < 0 ? tid : 0;
    }
    if (call == "signal-self") return ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), SIGCHLD);
    errno = EINVAL;
    return -2;
}

[[noreturn]] void report(long result) {
    if (result == -2) ::_exit(2);
    ::_exit(result < 0 ? 100 + (errno & 0x7f) : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const std::string_view role = argv[1];
    Target t{pid_t(std::atoi(argv[3])), argv[4], argv[5], -1, -1};
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return 3;
    t.socket = pair[0];
    t.other = pair[1];
    // As the helper: what it may read, nothing left open, then the server's filter.
    sandbox::confineFilesTo(sandbox::fontFolders());
    sandbox::closeAllBut({t.socket, t.other});
    if (!sandbox::lockDown(sandbox::Role::Server, t.socket)) ::_exit(4);
    if (role == "server") report(attempt(argv[2], t));
    // A picture's process: forked from the server, under a filter of its own as well.
    const pid_t child = ::fork();
    if (child < 0) ::_exit(5);
    if (child == 0) {
        if (!sandbox::lockDown(sandbox::Role::Picture)) ::_exit(4);
        report(attempt(argv[2], t));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Left without the clean-up at exit, which the sandbox would refuse (the leak checker's).
    if (WIFSIGNALED(status)) ::_exit(200 + WTERMSIG(status));
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 6);
}
