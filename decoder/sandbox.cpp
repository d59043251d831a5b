// A seccomp allow-list through libseccomp, and the kernel's file-access confinement (Landlock)
// for the fonts: every call not written down here kills the process. The list was drawn up from
// what the decoders (Qt's image readers, the SVG renderer with its fonts, libwmf, Qt's thread
// pool) and the C library, the sanitizers of the test build included, call once warmed up.
#include "sandbox.h"

#include <fontconfig/fontconfig.h>
#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/seccomp.h>

namespace sandbox {
namespace {

// When a call is let through.
enum class When {
    Always,
    NoExec,        // mmap, mprotect: never executable memory (the libraries are all in)
    Thread,        // clone: a thread of this process, never a new process or namespace
    Fork,          // clone as fork() makes it: a plain child, no namespace, nothing shared
    Self,          // kill: only to this very process
    OwnThread,     // tgkill: only to a thread of this process (of the sandbox, where signals are kept in it)
    SelfLimits,    // prlimit64: only this process's own limits
    OnSocket,      // sendmsg, recvmsg: only on the socket the helper was handed
    ReadOnly,      // openat: reading, never writing, making or a bare path (and only the fonts)
    Prctl,         // prctl: the options the runtime and our own start of a picture use
    Fcntl,         // fcntl: a descriptor's own flags, never locks, leases, owners or pipes
};

constexpr unsigned kServer = 1;
constexpr unsigned kPicture = 2;
constexpr unsigned kBoth = kServer | kPicture;

struct Rule {
    const char* call;
    When when;
    unsigned roles;
    const char* why;
    int error = 0;   // a refusal: the error the call is answered with
};

// clang-format off
constexpr Rule kAllowed[] = {
    // Memory: the allocators (glibc's, the sanitizers'), thread stacks, the decoders' buffers,
    // the fonts FreeType maps.
    {"brk", When::Always, kBoth, "the heap"},
    {"mmap", When::NoExec, kBoth, "buffers, thread stacks, the fonts mapped read-only"},
    {"munmap", When::Always, kBoth, "buffers given back"},
    {"mremap", When::Always, kBoth, "a large buffer grown"},
    {"mprotect", When::NoExec, kBoth, "guard pages of thread stacks, the allocators' arenas"},
    {"madvise", When::Always, kBoth, "freed memory handed back to the kernel"},
    // Descriptors already open: the picture, the pixel file, the fonts.
    {"read", When::Always, kBoth, "the picture, a font"},
    {"pread64", When::Always, kBoth, "the picture, a font"},
    {"readv", When::Always, kBoth, "the C library's buffered reads"},
    {"write", When::Always, kBoth, "the pixel file"},
    {"pwrite64", When::Always, kBoth, "the pixel file"},
    {"writev", When::Always, kBoth, "the C library's buffered writes"},
    {"lseek", When::Always, kBoth, "a font or picture read from a place"},
    {"close", When::Always, kBoth, "a descriptor done with"},
    {"fstat", When::Always, kBoth, "the size of the picture, of a font"},
    {"fcntl", When::Fcntl, kBoth, "a descriptor's flags (close-on-exec, status)"},
    {"openat", When::ReadOnly, kBoth, "a font face opened when a picture's text asks for it"},
    // Threads: Qt's painter and image scaler fill a large picture on several.
    {"clone", When::Thread, kBoth, "a thread of Qt's pool"},
    {"futex", When::Always, kBoth, "locks and waits between threads"},
    {"set_robust_list", When::Always, kBoth, "a new thread's start"},
    {"rseq", When::Always, kBoth, "a new thread's start"},
    {"sched_yield", When::Always, kBoth, "a spinning lock"},
    {"sched_getaffinity", When::Always, kBoth, "how many threads to start"},
    {"getpid", When::Always, kBoth, "the C library's own checks"},
    {"gettid", When::Always, kBoth, "the C library's own checks"},
    {"exit", When::Always, kBoth, "a thread's end"},
    {"exit_group", When::Always, kBoth, "the end"},
    {"rt_sigaction", When::Always, kBoth, "the runtime's own signal handlers"},
    {"rt_sigprocmask", When::Always, kBoth, "threads started with signals blocked"},
    {"rt_sigreturn", When::Always, kBoth, "back from a signal handler"},
    {"sigaltstack", When::Always, kBoth, "a thread's signal stack (the sanitizers)"},
    {"restart_syscall", When::Always, kBoth, "a wait interrupted by a signal"},
    {"eventfd2", When::Always, kBoth, "the wake-up counter each new thread of Qt's pool makes"},
#if defined(__SANITIZE_ADDRESS__)
    // The test build's sanitizers check whether memory can be read by writing it into a pipe.
    {"pipe2", When::Always, kBoth, "the sanitizers' check of a pointer"},
#endif
    {"tgkill", When::OwnThread, kBoth, "a signal to one of its own threads (abort)"},
    {"kill", When::Self, kBoth, "a signal to itself"},
    // Time: the clock's slow path, and a pause.
    {"clock_gettime", When::Always, kBoth, "the clock where the fast path has none"},
    {"clock_nanosleep", When::Always, kBoth, "a pause between tries"},
    {"nanosleep", When::Always, kBoth, "a pause between tries"},
    {"getrandom", When::Always, kBoth, "hash seeds"},
    // Its own limits and use.
    {"prlimit64", When::SelfLimits, kBoth, "a picture's process sets its own limits"},
    {"getrusage", When::Always, kBoth, "what a picture's process has used"},
    {"prctl", When::Prctl, kBoth, "a thread's name, a picture's process's own lock-down"},
    // The server: requests on its socket, a process for each picture.
    {"recvmsg", When::OnSocket, kServer, "a request and its two descriptors"},
    {"sendto", When::OnSocket, kServer, "an answer"},
    {"clone", When::Fork, kServer, "a picture's own process"},
    {"wait4", When::Always, kServer, "the end of a picture's process, with what it used"},
    {"seccomp", When::Always, kServer, "a picture's process narrows its filter further"},
};

// Calls that libraries make in passing and that are refused with an error, not killed for: the
// process goes on without what it asked.
constexpr Rule kRefused[] = {
    {"clone3", When::Always, kBoth, "its flags are out of the filter's sight: the C library falls back to clone", ENOSYS},
    {"ioctl", When::Always, kBoth, "no terminal: the C library asks whether a stream is one", ENOTTY},
    {"newfstatat", When::Always, kBoth, "a file's existence and size by name is not a picture's business", EACCES},
    {"statx", When::Always, kBoth, "the same; Qt falls back to fstat on an open descriptor", ENOSYS},
    {"access", When::Always, kBoth, "the same", EACCES},
    {"faccessat", When::Always, kBoth, "the same", EACCES},
    {"faccessat2", When::Always, kBoth, "the same", EACCES},
    {"readlink", When::Always, kBoth, "the same", EACCES},
    {"readlinkat", When::Always, kBoth, "the same", EACCES},
    {"getdents64", When::Always, kBoth, "no folder is read", EACCES},
    {"sched_setaffinity", When::Always, kBoth, "threads run where the kernel puts them", EPERM},
};
// clang-format on

bool g_filesConfined = false;
// Whether the confinement also keeps signals within the sandbox.
bool g_signalsScoped = false;

int resolve(const char* name) { return seccomp_syscall_resolve_name(name); }

// The open flags that write, make, cut, or take a bare path; none may be set.
constexpr std::uint64_t kOpenForbidden = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_PATH | __O_TMPFILE;

constexpr int kPrctlOptions[] = {
    PR_SET_NAME, PR_GET_NAME,           // a thread's name (Qt's pool)
    PR_SET_PDEATHSIG,                   // a picture's process ends with the helper
    PR_SET_NO_NEW_PRIVS, PR_SET_SECCOMP, PR_GET_SECCOMP,   // its own, narrower filter
    PR_GET_DUMPABLE,
};

constexpr int kFcntlCommands[] = {F_GETFD, F_SETFD, F_GETFL};

// A comparison of one of the call's arguments, every field set.
constexpr scmp_arg_cmp on(unsigned arg, scmp_compare op, std::uint64_t a, std::uint64_t b = 0) {
    return scmp_arg_cmp{arg, op, a, b};
}

bool add(scmp_filter_ctx ctx, const Rule& r, int nr, pid_t self, int socket) {
    auto rule = [&](std::initializer_list<scmp_arg_cmp> args) {
        return seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, nr, unsigned(args.size()), args.begin()) == 0;
    };
    switch (r.when) {
    case When::Always: return rule({});
    case When::NoExec: return rule({on(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
    case When::Thread: {
        // A thread shares everything; no namespace may come with it.
        constexpr std::uint64_t mask = CLONE_THREAD | CLONE_VM | CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID |
                                       CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;
        return rule({on(0, SCMP_CMP_MASKED_EQ, mask, CLONE_THREAD | CLONE_VM)});
    }
    case When::Fork:
        // Exactly what the C library's fork() asks: a child of its own, sharing nothing.
        return rule({on(0, SCMP_CMP_EQ, CLONE_CHILD_SETTID | CLONE_CHILD_CLEARTID | SIGCHLD)});
    case When::OwnThread:
        // The confinement already keeps every signal within the sandbox: a picture's process
        // (another process id than the server's) can then signal itself (abort) as well.
        if (g_signalsScoped) return rule({});
        [[fallthrough]];
    case When::Self: {
        const scmp_arg_cmp other = on(0, SCMP_CMP_NE, std::uint32_t(self));
        const int err = seccomp_rule_add_array(ctx, SCMP_ACT_ERRNO(EPERM), nr, 1, &other);
        return err == 0 && rule({on(0, SCMP_CMP_EQ, std::uint32_t(self))});
    }
    case When::SelfLimits: return rule({on(0, SCMP_CMP_EQ, 0)});
    case When::OnSocket: return rule({on(0, SCMP_CMP_EQ, std::uint32_t(socket))});
    case When::ReadOnly:
        if (!g_filesConfined)
            // Without the file confinement no name can be let through: a font not yet loaded is
            // then not found, and its text falls back to a face that is.
            return seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EACCES), nr, 0) == 0;
        // Beneath the font folders only: the confinement refuses every other name.
        return rule({on(2, SCMP_CMP_MASKED_EQ, kOpenForbidden, 0)});
    case When::Prctl:
        for (int option : kPrctlOptions)
            if (!rule({on(0, SCMP_CMP_EQ, std::uint32_t(option))})) return false;
        // Made undumpable, never dumpable again.
        return rule({on(0, SCMP_CMP_EQ, PR_SET_DUMPABLE), on(1, SCMP_CMP_EQ, 0)});
    case When::Fcntl:
        for (int command : kFcntlCommands)
            if (!rule({on(1, SCMP_CMP_EQ, std::uint32_t(command))})) return false;
        return true;
    }
    return false;
}

unsigned roleBit(Role role) { return role == Role::Server ? kServer : kPicture; }

}  // namespace

std::vector<std::string> allowedCalls(Role role) {
    std::vector<std::string> names;
    for (const Rule& r : kAllowed) {
        if (!(r.roles & roleBit(role)) || resolve(r.call) == __NR_SCMP_ERROR) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || n == r.call;
        if (!seen) names.emplace_back(r.call);
    }
    return names;
}

bool lockDown(Role role, int socket) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    // No process of the user's may look into this one or take its descriptors.
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return false;
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!ctx) return false;
    const unsigned bit = roleBit(role);
    const pid_t self = ::getpid();
    bool ok = seccomp_attr_set(ctx, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    // A binary tree of calls rather than a list: a decoder's many memory calls and thread waits
    // each pass a few comparisons, not every rule.
    (void)seccomp_attr_set(ctx, SCMP_FLTATR_CTL_OPTIMIZE, 2);
    for (const Rule& r : kAllowed) {
        if (!ok) break;
        if (!(r.roles & bit)) continue;
        const int nr = resolve(r.call);
        if (nr == __NR_SCMP_ERROR) continue;   // not a call on this machine
        ok = add(ctx, r, nr, self, socket);
    }
    for (const Rule& r : kRefused) {
        if (!ok) break;
        if (!(r.roles & bit)) continue;
        const int nr = resolve(r.call);
        if (nr == __NR_SCMP_ERROR) continue;
        ok = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(std::uint32_t(r.error)), nr, 0) == 0;
    }
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

// ---- The file confinement -------------------------------------------------------------------

namespace {

// The kernel's interface, spelt out here so that older headers build it too.
struct RulesetAttr {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};
struct PathBeneathAttr {
    std::uint64_t allowedAccess;
    std::int32_t parentFd;
} __attribute__((packed));

constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
constexpr unsigned kCreateRulesetVersion = 1U << 0;
constexpr int kRulePathBeneath = 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0;
constexpr std::uint64_t kScopeSignal = 1ULL << 1;

#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif

// Every file right the kernel's version knows of is handled, so all of them are refused but
// reading beneath the folders given.
std::uint64_t handledFor(long abi) {
    std::uint64_t rights = (1ULL << 13) - 1;   // execute .. make a symlink
    if (abi >= 2) rights |= 1ULL << 13;        // refer (link or rename across folders)
    if (abi >= 3) rights |= 1ULL << 14;        // truncate
    if (abi >= 5) rights |= 1ULL << 15;        // ioctl on a device
    return rights;
}

}  // namespace

bool confineFilesTo(const std::vector<std::string>& folders) {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
    if (abi < 1) return false;
    RulesetAttr attr{handledFor(abi), 0, 0};
    std::size_t size = sizeof(std::uint64_t);
    if (abi >= 6) {
        // Signals and abstract sockets only within the sandbox, whatever else the filter allows.
        attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size = sizeof attr;
    }
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) return false;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_PATH | O_CLOEXEC | O_DIRECTORY);
        if (fd < 0) continue;   // a folder the configuration names but the machine lacks
        PathBeneathAttr rule{kReadFile | kReadDir, fd};
        ::syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0);
        ::close(fd);
    }
    const bool ok = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                    ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    g_filesConfined = ok;
    g_signalsScoped = ok && attr.scoped != 0;
    return ok;
}

bool filesConfined() { return g_filesConfined; }

// The folders of every font the machine's font configuration knows, each as it is named and as
// its links resolve (a packaged font is often a link into another package's folder).
std::vector<std::string> fontFolders() {
    std::set<std::string> folders;
    FcConfig* config = FcConfigGetCurrent();
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
        while (FcChar8* dir = FcStrListNext(dirs)) folders.insert(reinterpret_cast<const char*>(dir));
        FcStrListDone(dirs);
    }
    FcPattern* any = FcPatternCreate();
    FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = any && fileOnly ? FcFontList(config, any, fileOnly) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        const std::string path(reinterpret_cast<const char*>(file));
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            const std::string target(real);
            std::free(real);
            folders.insert(target.substr(0, target.rfind('/')));
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (fileOnly) FcObjectSetDestroy(fileOnly);
    if (any) FcPatternDestroy(any);
    return {folders.begin(), folders.end()};
}


// ---- Descriptors ------------------------------------------------------------------------------

std::vector<int> closeAllBut(const std::vector<int>& keep) {
    std::vector<int> stray, left;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) {
        // No /proc: everything past the standard three but what is kept goes.
        for (int fd = 3; fd < 1024; ++fd) {
            bool kept = false;
            for (int k : keep) kept = kept || k == fd;
            if (!kept) ::close(fd);
        }
        return keep;
    }
    const int own = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == own) continue;
        bool kept = fd <= 2;
        for (int k : keep) kept = kept || k == fd;
        if (kept) {
            left.push_back(int(fd));
            continue;
        }
        // An anonymous object of the runtime's own (an event counter Qt wakes its loop with)
        // reaches nothing outside; closing it would leave Qt writing into whatever took its number.
        char target[256] = {};
        const std::string link = "/proc/self/fd/" + std::string(e->d_name);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string_view(target, std::size_t(n)).starts_with("anon_inode:")) {
            left.push_back(int(fd));
            continue;
        }
        stray.push_back(int(fd));
    }
    ::closedir(dir);
    for (int fd : stray) ::close(fd);
    return left;
}

}  // namespace sandbox

// ---- A descriptor's status -------------------------------------------------------------------

// The C library asks for an open descriptor's status with the call that also takes a file name
// (given empty), which the filter refuses, since with a name it would tell what exists anywhere.
// These stand in for the C library's own in every library the program loads, and ask the kernel
// with the call that takes the descriptor alone.
extern "C" __attribute__((visibility("default"))) int fstat(int fd, struct stat* st) noexcept {
    return int(::syscall(SYS_fstat, fd, st));
}

extern "C" __attribute__((visibility("default"))) int fstat64(int fd, struct stat64* st) noexcept {
    return int(::syscall(SYS_fstat, fd, st));
}
