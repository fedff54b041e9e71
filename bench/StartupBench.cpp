// Start-up benchmark: runs the client and the empty window by turns until each paints its first
// frame (offscreen) and prints, for each, the median time to that frame with its quartiles and the
// median peak memory, then the ratios of the medians.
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

// The value at fraction `q` (0..1) of the sorted values, interpolated between neighbours.
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
}

struct Series
{
    const char *label;
    std::vector<std::string> argv;
    std::vector<double> times;
    std::vector<double> mems;
};

void print(const Series &s)
{
    std::printf("%-8s median %7.1f ms to first frame (quartiles %.1f-%.1f), %6.1f MiB peak (%zu runs)\n", s.label,
                quantile(s.times, 0.5), quantile(s.times, 0.25), quantile(s.times, 0.75), quantile(s.mems, 0.5),
                s.times.size());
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
    Series floorSeries{"floor", floor, {}, {}};
    Series clientSeries{"client", client, {}, {}};
    // The file cache warmed first; then the two take turns, so both run under the same load.
    runOnce(floor);
    runOnce(client);
    for (int run = 0; run < runs; ++run) {
        for (Series *s : {&floorSeries, &clientSeries}) {
            const Sample sample = runOnce(s->argv);
            if (!sample.ok) {
                std::fprintf(stderr, "%s: no first frame reported (run %d)\n", s->label, run + 1);
                return 1;
            }
            s->times.push_back(sample.ms);
            s->mems.push_back(sample.mib);
        }
    }
    print(floorSeries);
    print(clientSeries);
    std::printf("ratio client/floor: time %.2fx, memory %.2fx\n",
                quantile(clientSeries.times, 0.5) / quantile(floorSeries.times, 0.5),
                quantile(clientSeries.mems, 0.5) / quantile(floorSeries.mems, 0.5));
    return 0;
}
