// Starting a program for a benchmark: quiet (standard input and error on /dev/null), killed
// with the benchmark, with extra environment variables and a working folder.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// stdoutFd: where the child's standard output goes (/dev/null when -1). keepFd: one more
// descriptor the child keeps open; every other is closed.
inline pid_t spawnChild(const std::vector<std::string>& argv,
                        const std::vector<std::pair<std::string, std::string>>& env = {},
                        const std::string& dir = {}, int stdoutFd = -1, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(stdoutFd >= 0 ? stdoutFd : devnull, 1);
        dup2(devnull, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}
