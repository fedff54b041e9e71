// Sign-in stall benchmark: the command-line sample server at its own password cost (interactive
// Argon2id) while streams of wrong sign-ins run, each try from another 127.x address as a spread-out
// guesser sends them. It prints how long a plain read (getCategoryList from 127.0.0.1) takes on the
// quiet server and under the streams (median and worst), how long the owner's own sign-in takes
// under them, and what the guessers' tries were answered. Under the streams a read goes every
// `--every` milliseconds (or as soon as the one before is answered, when that is later) for
// `--seconds`; the owner signs in at every tenth.
//
//   signin_stall_bench [--server PATH] [--streams 8] [--reads 100] [--seconds 20] [--every 20]

#include "sampleserver/support/RawConnection.h"
#include "sampleserver/support/SampleAccount.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifndef PMQ_SAMPLE_SERVER_EXECUTABLE
#define PMQ_SAMPLE_SERVER_EXECUTABLE "pmq-sample-server"
#endif

namespace {

using Clock = std::chrono::steady_clock;

using SampleAccount::kPasswordMd5;
using SampleAccount::kPhone;
using SampleAccount::kWrongMd5;

const std::string kWrongAnswer = "用户名或密码错误";
const std::string kWaitAnswer = "密码错误次数过多";

// One GET of an API path over its own connection from `fromAddress`; the answer's body ("" when none came).
std::string get(int port, const std::string &fromAddress, const std::string &path, const httplib::Params &params = {})
{
    RawConnection connection(port, fromAddress);
    return connection.send("GET", "/pmq/app/v3/" + path, params) ? connection.answerBody() : std::string();
}

httplib::Params signInWith(const std::string &password)
{
    return {{"userName", kPhone}, {"userPassword", password}};
}

// The milliseconds one call from 127.0.0.1 takes, and whether it succeeded or was told to wait.
struct Timed
{
    double ms;
    bool succeeded;
    bool toldToWait;
};

Timed timed(int port, const std::string &path, const httplib::Params &params = {})
{
    const auto start = Clock::now();
    const std::string body = get(port, "127.0.0.1", path, params);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), body.find("\"success\":\"0\"") != std::string::npos,
            body.find(kWaitAnswer) != std::string::npos};
}

struct Figures
{
    double median = 0;
    double worst = 0;
    std::size_t count = 0;
    std::size_t failed = 0;
    std::size_t toldToWait = 0;
};

Figures figuresOf(const std::vector<Timed> &calls)
{
    Figures figures;
    std::vector<double> times;
    for (const Timed &call : calls) {
        times.push_back(call.ms);
        figures.failed += call.succeeded || call.toldToWait ? 0 : 1;
        figures.toldToWait += call.toldToWait ? 1 : 0;
    }
    figures.count = times.size();
    if (times.empty())
        return figures;
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.worst = times.back();
    return figures;
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-40s median %8.1f ms   worst %8.1f ms   (%zu calls", what, figures.median, figures.worst, figures.count);
    if (figures.toldToWait)
        std::printf(", %zu told to wait", figures.toldToWait);
    if (figures.failed)
        std::printf(", %zu failed", figures.failed);
    std::printf(")\n");
}

// The server started on a free port with a state folder of its own, started from the sample data.
class ServerProcess
{
public:
    ServerProcess(const std::string &program, const std::filesystem::path &state)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            // The SMS notices and start-up lines are not the figures.
            if (std::FILE *quiet = std::fopen("/dev/null", "w"))
                ::dup2(::fileno(quiet), STDERR_FILENO);
            ::close(out[0]);
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--state", state.c_str(), "--reset", static_cast<char *>(nullptr));
            std::_Exit(127);
        }
        ::close(out[1]);
        // The server prints its port alone on a line once it listens.
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        m_port = std::atoi(line.c_str());
    }
    ~ServerProcess()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace

int main(int argc, char **argv)
{
    std::string program = PMQ_SAMPLE_SERVER_EXECUTABLE;
    int streams = 8;
    std::size_t reads = 100;
    int seconds = 20;
    int every = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--server")
            program = argv[i + 1];
        else if (option == "--streams")
            streams = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--reads")
            reads = static_cast<std::size_t>(std::max(1, std::atoi(argv[i + 1])));
        else if (option == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--every")
            every = std::max(1, std::atoi(argv[i + 1]));
    }
    char folder[] = "/tmp/signin-stall-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    int status = 0;
    {
        ServerProcess server(program, folder);
        const int port = server.port();
        if (port <= 0) {
            std::cerr << "the server did not start: " << program << "\n";
            status = 1;
        } else {
            std::printf("server %s, %d streams of wrong sign-ins, each try from another 127.x address\n", program.c_str(), streams);
            std::vector<Timed> quiet;
            for (std::size_t i = 0; i < reads; ++i)
                quiet.push_back(timed(port, "getCategoryList"));
            const Timed quietSignIn = timed(port, "getUserLogin", signInWith(kPasswordMd5));

            std::atomic<bool> stop{false};
            std::atomic<unsigned> nextAddress{0};
            std::atomic<std::size_t> wrong{0};
            std::atomic<std::size_t> waits{0};
            std::atomic<std::size_t> other{0};
            std::vector<std::thread> guessers;
            for (int s = 0; s < streams; ++s) {
                guessers.emplace_back([&] {
                    while (!stop) {
                        // 127.1.0.0 onwards: never 127.0.0.1, where the reads and the owner come from.
                        const unsigned n = (1u << 16) + nextAddress++;
                        const std::string address = "127." + std::to_string((n >> 16) & 0xff) + "." + std::to_string((n >> 8) & 0xff)
                            + "." + std::to_string(n & 0xff);
                        const std::string body = get(port, address, "getUserLogin", signInWith(kWrongMd5));
                        (body.find(kWrongAnswer) != std::string::npos ? wrong
                         : body.find(kWaitAnswer) != std::string::npos ? waits
                                                                       : other)++;
                    }
                });
            }
            // The streams are under way once each has had a try answered.
            const auto started = Clock::now();
            while (wrong + waits + other < static_cast<std::size_t>(streams) && Clock::now() - started < std::chrono::seconds(30))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));

            std::vector<Timed> loaded;
            std::vector<Timed> signIns;
            const auto deadline = Clock::now() + std::chrono::seconds(seconds);
            for (auto next = Clock::now(); loaded.size() < 5 || Clock::now() < deadline; next += std::chrono::milliseconds(every)) {
                std::this_thread::sleep_until(next);
                loaded.push_back(timed(port, "getCategoryList"));
                // Every tenth read the owner signs in from 127.0.0.1 with the right password.
                if (loaded.size() % 10 == 1)
                    signIns.push_back(timed(port, "getUserLogin", signInWith(kPasswordMd5)));
            }
            const double loadedFor = std::chrono::duration<double>(Clock::now() - started).count();
            stop = true;
            for (std::thread &guesser : guessers)
                guesser.join();

            print("quiet: getCategoryList", figuresOf(quiet));
            print("quiet: the owner's sign-in", figuresOf({quietSignIn}));
            print("under the streams: getCategoryList", figuresOf(loaded));
            print("under the streams: the owner's sign-in", figuresOf(signIns));
            std::printf("wrong tries in %.1f s: %zu checked (wrong password), %zu told to wait, %zu other\n", loadedFor, wrong.load(),
                        waits.load(), other.load());
        }
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return status;
}
