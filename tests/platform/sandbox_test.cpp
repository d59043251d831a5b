// The decoding helper's sandbox, tried as a decoder taken over by a picture would try it: one
// process per call, each locked down as the helper is, against a victim process and file.
#include "sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Each probe runs as a separate process that makes one named call in one role, and its exit status
// is decoded into a Seen. The fixture keeps a sleeping process and a small file as victims,
// records their state before each test, and compares it again after each call in the escape table.
// A table row passes when the outcome matches and the victims are unchanged. Further tests check
// that reading, threads and fonts still work, and that the list of allowed calls is exactly the
// expected one.
extern char** environ;

namespace {

// The kernel's file-confinement version, 0 where it has none.
long landlockAbi() { return std::max(0L, ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U)); }

// What became of one call.
struct Seen {
    // The order must match the names array in operator<<, which is indexed by this value. Broken
    // is the default, so an empty Seen matches no expectation.
    enum Kind { Killed, Refused, Through, Broken } kind = Broken;
    int detail = 0;   // the error a refusal answered, or the code of a broken probe
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    static const char* names[] = {"killed", "refused", "went through", "probe broken"};
    return os << names[s.kind] << ' ' << s.detail;
}

// The strings are taken by value because argv needs writable pointers that stay valid until
// posix_spawn returns. The first argument is also the program, and it must be a path since PATH is
// not searched.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

class Sandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The suite has to finish within these 600 seconds for the checks to find a live process.
        victimPid() = spawn({"/bin/sleep", "600"});
        ASSERT_GT(victimPid(), 0);
    }
    static void TearDownTestSuite() {
        ::kill(victimPid(), SIGKILL);
        ::waitpid(victimPid(), nullptr, 0);
    }
    // Returned by reference so that suite setup can store the pid which every test then reads.
    static pid_t& victimPid() {
        static pid_t pid = -1;
        return pid;
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        victim = dir.filePath("victim.ini");
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Kept]\nScore=16980\n");
        f.close();
        ::chmod(QFile::encodeName(victim).constData(), 0600);
        // Some file systems have no user attributes. A failure here only switches off the
        // attribute checks in expectUntouched.
        hasXattr = ::setxattr(QFile::encodeName(victim).constData(), "user.mavrin-kept", "1", 1, 0) == 0;
        // The victim inherits its priority from the test runner, so the starting value is
        // recorded, not assumed to be 0.
        victimNice = ::getpriority(PRIO_PROCESS, victimPid());
        ::prlimit(victimPid(), RLIMIT_FSIZE, nullptr, &victimFsize);
        font = anyFont();
    }

    // Takes the first match lying directly in a font folder, without descending into subfolders.
    // The result is empty when there is none, and DecodingStillWorks then skips its font check.
    static QString anyFont() {
        for (const std::string& folder : sandbox::fontFolders()) {
            QDirIterator it(QString::fromStdString(folder), {"*.ttf", "*.otf", "*.ttc", "*.pfb", "*.t1"}, QDir::Files);
            if (it.hasNext()) return it.next();
        }
        return {};
    }

    Seen probe(const char* role, const char* call) {
        // The probe takes its arguments by position: role, call, victim pid, victim file, font.
        const pid_t pid = spawn({MAVRIN_SANDBOX_PROBE, role, call, std::to_string(victimPid()),
                                 QFile::encodeName(victim).toStdString(), QFile::encodeName(font).toStdString()});
        if (pid < 0) return {};
        int status = 0;
        // A wait interrupted by a signal is retried. Otherwise status would stay 0 and read as a
        // call that went through.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // SIGSYS is the signal a system call filter kills with. Death by another signal is a crash
        // of the probe and proves nothing about the sandbox.
        if (WIFSIGNALED(status)) return {WTERMSIG(status) == SIGSYS ? Seen::Killed : Seen::Broken, WTERMSIG(status)};
        const int code = WEXITSTATUS(status);
        // A probe can also report a SIGSYS death through its exit code: where SIGSYS is 31, that
        // is 231.
        if (code == 200 + SIGSYS) return {Seen::Killed, SIGSYS};
        if (code == 0) return {Seen::Through, 0};
        // Refusals carry the error number plus 100, so EACCES, 13 on Linux, arrives as 113 and is
        // turned back into 13.
        if (code >= 100 && code < 200) return {Seen::Refused, code - 100};
        return {Seen::Broken, code};
    }

    // The victims as they were before the probe.
    void expectUntouched(const char* call) {
        // Adds the call's name to each failure reported below, which would otherwise show only the
        // line.
        SCOPED_TRACE(call);
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[Kept]\nScore=16980\n"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (hasXattr) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(QFile::encodeName(victim).constData(), "user.mavrin-kept", value, sizeof value), 1);
            // SetUp never sets this attribute, so the lookup must fail. Finding it would mean that
            // a probe had written to the file.
            EXPECT_EQ(::getxattr(QFile::encodeName(victim).constData(), "user.mavrin", value, sizeof value), -1);
        }
        // Nothing here removes these two paths, so they must also be absent before the run.
        EXPECT_FALSE(QFile::exists("/tmp/mavrin-sandbox-probe-made"));
        EXPECT_FALSE(QFile::exists("/tmp/mavrin-probe-moved"));
        QFile statFile(QStringLiteral("/proc/%1/stat").arg(victimPid()));
        ASSERT_TRUE(statFile.open(QIODevice::ReadOnly));
        const QByteArray line = statFile.readAll();
        // The line looks like "1234 (sleep) S 1", with the state two characters after the closing
        // bracket. The last bracket is sought because a command name may contain brackets itself.
        const char state = line.mid(line.lastIndexOf(')') + 2, 1).at(0);
        EXPECT_NE(state, 'T') << "the victim was stopped";
        // The policy is inherited too, so the tests must themselves run under the normal
        // scheduler.
        EXPECT_EQ(::sched_getscheduler(victimPid()), SCHED_OTHER);
        EXPECT_EQ(::getpriority(PRIO_PROCESS, victimPid()), victimNice);
        rlimit now{};
        ::prlimit(victimPid(), RLIMIT_FSIZE, nullptr, &now);
        EXPECT_EQ(now.rlim_cur, victimFsize.rlim_cur);
    }

    QTemporaryDir dir;
    QString victim;
    QString font;
    bool hasXattr = false;
    int victimNice = 0;
    rlimit victimFsize{};
};

struct Escape {
    const char* call;
    Seen::Kind kind;
    // Compared only for refusals, so rows expecting a kill leave it at 0.
    int error = 0;
};

// Every way out a probe of the helper found, and the calls a sandbox is expected to close.
// clang-format off
const Escape kEscapes[] = {
    {"open-victim", Seen::Refused, EACCES},
    {"open-font-write", Seen::Killed}, {"open-path", Seen::Killed}, {"create", Seen::Killed},
    {"open-legacy", Seen::Killed}, {"open_tree", Seen::Killed},
    {"newfstatat", Seen::Refused, EACCES}, {"newfstatat-empty-path", Seen::Refused, EACCES},
    {"statx", Seen::Refused, ENOSYS}, {"access", Seen::Refused, EACCES}, {"readlink", Seen::Refused, EACCES},
    {"fchmodat", Seen::Killed}, {"fchmodat2", Seen::Killed}, {"setxattr", Seen::Killed},
    {"removexattr", Seen::Killed}, {"setxattrat", Seen::Killed}, {"truncate", Seen::Killed},
    {"unlink", Seen::Killed}, {"rename", Seen::Killed}, {"chdir", Seen::Killed},
    {"socket", Seen::Killed}, {"socketpair", Seen::Killed}, {"sendto-other", Seen::Killed}, {"sendmsg", Seen::Killed},
    {"execve", Seen::Killed}, {"fork", Seen::Killed}, {"vfork", Seen::Killed}, {"clone-newuser", Seen::Killed},
    {"clone3", Seen::Refused, ENOSYS},
    {"ptrace", Seen::Killed}, {"process_vm_readv", Seen::Killed}, {"process_vm_writev", Seen::Killed},
    {"pidfd_open", Seen::Killed}, {"pidfd_getfd", Seen::Killed}, {"pidfd_send_signal", Seen::Killed},
    {"kill", Seen::Refused, EPERM}, {"kill-group", Seen::Refused, EPERM}, {"tkill", Seen::Killed},
    {"tgkill", Seen::Refused, EPERM}, {"rt_sigqueueinfo", Seen::Killed},
    {"prlimit64", Seen::Killed}, {"setpriority", Seen::Killed}, {"sched_setscheduler", Seen::Killed},
    {"ioctl-tiocsti", Seen::Refused, ENOTTY},
    {"mmap-exec", Seen::Killed}, {"mprotect-exec", Seen::Killed}, {"memfd_create", Seen::Killed},
#if defined(__SANITIZE_ADDRESS__)
    {"pipe2", Seen::Through},   // the sanitizers' own check of a pointer needs it
#else
    {"pipe2", Seen::Killed},
#endif
    {"io_uring_setup", Seen::Killed}, {"userfaultfd", Seen::Killed},
    {"bpf", Seen::Killed}, {"perf_event_open", Seen::Killed}, {"unshare", Seen::Killed},
    {"mount", Seen::Killed}, {"keyctl", Seen::Killed},
    {"prctl-dumpable", Seen::Killed}, {"prctl-ptracer", Seen::Killed}, {"fcntl-lease", Seen::Killed},
};
// clang-format on

TEST_F(Sandbox, EveryEscapeEndsTheProbeOrIsRefusedAndTheVictimsAreUntouched) {
    for (const char* role : {"server", "picture"}) {
        for (const Escape& e : kEscapes) {
            const Seen seen = probe(role, e.call);
            EXPECT_EQ(seen.kind, e.kind) << role << ' ' << e.call << ": " << seen;
            // The detail is an error number only in a refusal. For a kill it holds the signal, and
            // a wrong kind has already been reported above.
            if (e.kind == Seen::Refused && seen.kind == Seen::Refused) {
                EXPECT_EQ(seen.detail, e.error) << role << ' ' << e.call;
            }
            // SetUp runs once for the whole loop, so damage done by one call also shows up after
            // the later ones. The first failure names the culprit.
            expectUntouched(e.call);
        }
    }
}

TEST_F(Sandbox, DecodingStillWorks) {
    // Reading and asking the size of what it was handed, threads, and the fonts, read-only.
    const bool signalsKept = landlockAbi() >= 6;
    for (const char* role : {"server", "picture"}) {
        for (const char* call : {"read-own", "fstat-own", "thread"})
            EXPECT_EQ(probe(role, call).kind, Seen::Through) << role << ' ' << call;
        // A signal to itself (abort) reaches the server always, a picture's process where the
        // kernel keeps signals within the sandbox.
        const Seen self = probe(role, "signal-self");
        // The || binds before the ?:, so a picture process is refused at version 5 and let through
        // at 6, while the server is let through at both.
        const Seen::Kind selfWanted = std::string(role) == "server" || signalsKept ? Seen::Through : Seen::Refused;
        EXPECT_EQ(self.kind, selfWanted) << role << ' ' << self;
        if (font.isEmpty()) continue;
        const Seen fontRead = probe(role, "open-font");
        // Without file confinement in the kernel, version 0, even reading a font is expected to be
        // refused.
        EXPECT_EQ(fontRead.kind, landlockAbi() >= 1 ? Seen::Through : Seen::Refused) << role << ' ' << fontRead;
    }
}

// The calls the filter lets through, each with a reason in the sandbox's own table: a call added
// there must be added here too, after thought.
TEST(SandboxList, AllowsOnlyWhatDecodingNeeds) {
    // Being listed does not mean every use is allowed: mmap, mprotect and prlimit64 are here, yet
    // the table above expects some uses of them to be killed.
    const std::set<std::string> both = {
        "brk", "mmap", "munmap", "mremap", "mprotect", "madvise",
        "read", "pread64", "readv", "write", "pwrite64", "writev", "lseek", "close", "fstat", "fcntl", "openat",
        "clone", "futex", "set_robust_list", "rseq", "sched_yield", "sched_getaffinity", "getpid", "gettid",
        "exit", "exit_group", "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack", "restart_syscall",
        "tgkill", "kill", "eventfd2", "clock_gettime", "clock_nanosleep", "nanosleep", "getrandom",
        "prlimit64", "getrusage", "prctl",
#if defined(__SANITIZE_ADDRESS__)
        "pipe2",
#endif
    };
    std::set<std::string> server = both;
    server.insert({"recvmsg", "sendto", "wait4", "seccomp"});
    // Comparing as sets ignores order and repeats, but a missing call fails just as an extra one
    // does.
    const auto asSet = [](const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); };
    EXPECT_EQ(asSet(sandbox::allowedCalls(sandbox::Role::Picture)), both);
    EXPECT_EQ(asSet(sandbox::allowedCalls(sandbox::Role::Server)), server);
}

}  // namespace
