// Start-up benchmark: runs a program several times until its first frame is painted
// (offscreen) and prints the median time to that frame and the median peak memory.
// Given two programs (the client and the empty window), it also prints their ratio.
//
//   startup_bench [--runs N] <client> <floor> [client args...]

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sample
{
    double ms = 0;
    double mib = 0;
    bool ok = false;
};

Sample runOnce(const std::vector<std::string> &argv)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        setenv("PMQ_EXIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        std::vector<char *> args;
        for (const auto &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipefd[1]);
    Sample sample;
    std::string seen;
    char buf[256];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        if (!sample.ok && seen.find("first-frame") != std::string::npos) {
            sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            sample.ok = true;
        }
    }
    close(pipefd[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    sample.mib = usage.ru_maxrss / 1024.0;
    return sample;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool measure(const char *label, const std::vector<std::string> &argv, int runs, double &ms, double &mib)
{
    std::vector<double> times, mems;
    runOnce(argv); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        Sample s = runOnce(argv);
        if (!s.ok) {
            std::fprintf(stderr, "%s: no first frame reported (run %d)\n", label, i + 1);
            return false;
        }
        times.push_back(s.ms);
        mems.push_back(s.mib);
    }
    ms = median(times);
    mib = median(mems);
    std::printf("%-8s median %7.1f ms to first frame, %6.1f MiB peak (%d runs)\n", label, ms, mib, runs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 9;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    if (argc - i < 2) {
        std::fprintf(stderr, "usage: %s [--runs N] <client> <floor> [client args...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> client{argv[i]};
    std::vector<std::string> floor{argv[i + 1]};
    for (int k = i + 2; k < argc; ++k)
        client.emplace_back(argv[k]);
    double cms = 0, cmib = 0, fms = 0, fmib = 0;
    if (!measure("floor", floor, runs, fms, fmib) || !measure("client", client, runs, cms, cmib))
        return 1;
    std::printf("ratio client/floor: time %.2fx, memory %.2fx\n", cms / fms, cmib / fmib);
    return 0;
}
