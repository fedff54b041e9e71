// Sign-in stall benchmark: the command-line sample server at its own password cost (interactive
// Argon2id) while streams of wrong sign-ins run, each try from another 127.x address as a spread-out
// guesser sends them. It prints:
// - how long a plain read (getCategoryList from 127.0.0.1) takes on the quiet server and under the
//   streams (median and worst); under the streams a read goes every `--every` milliseconds (or as
//   soon as the one before is answered, when that is later) for `--seconds`;
// - how many sign-ups (each from a new address), recoveries, password changes and the owner's own
//   sign-ins got through under the streams, out of how many were tried one after another meanwhile;
// - the owner's sign-ins while another user signs in with their right password from their own
//   addresses in `--rivals` loops at once, with the streams and without them;
// - the server's memory (RSS) before and after `--flood` sign-ins of unknown names of
//   `--name-bytes` bytes, each from another address;
// - how many SMS codes one phone gets when `--askers` addresses ask for one each.
// The server runs on a copy of the sample data with a fixed SMS code (the benchmark cannot read the
// texts) and without the one-code-a-minute rule, so that only the hourly bounds hold the codes back.
//
//   signin_stall_bench [--server PATH] [--data DIR] [--streams 8] [--reads 100] [--seconds 20]
//                      [--every 20] [--rivals 6] [--flood 6000] [--name-bytes 7000] [--askers 1174]

#include "sampleserver/support/RawConnection.h"
#include "sampleserver/support/SampleAccount.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#ifndef PMQ_SAMPLE_SERVER_EXECUTABLE
#define PMQ_SAMPLE_SERVER_EXECUTABLE "pmq-sample-server"
#endif

namespace {

using Clock = std::chrono::steady_clock;

using SampleAccount::kBusy;
using SampleAccount::kNewPasswordMd5;
using SampleAccount::kPasswordMd5;
using SampleAccount::kPhone;
using SampleAccount::kWrongMd5;

const std::string kWrongAnswer = "用户名或密码错误";
const std::string kWaitAnswer = "密码错误次数过多";
const std::string kPhoneBound = "该手机号获取验证码次数过多";
const std::string kOtherPhone = "13605390618"; // the other sample user, with the same password
const std::string kFixedCode = "246810";
// Where the other user signs in from: their own addresses once they did.
const std::vector<std::string> kRivalAddresses = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};

// The n-th address of a block of 127.x addresses that none of the others uses.
std::string addressOf(unsigned block, unsigned n)
{
    return "127." + std::to_string(block + ((n >> 16) & 0xff)) + "." + std::to_string((n >> 8) & 0xff) + "." + std::to_string(n & 0xff);
}

// The guessers count from 127.1.0.0 upwards; the others take blocks far above.
constexpr unsigned kGuessBlock = 1;
constexpr unsigned kSignUpBlock = 200;
constexpr unsigned kFloodBlock = 201;
constexpr unsigned kAskerBlock = 210;

// One request of an API path over its own connection from `fromAddress`; the answer's body ("" when none came).
std::string call(int port, const std::string &fromAddress, const std::string &method, const std::string &path,
                 const httplib::Params &params = {})
{
    RawConnection connection(port, fromAddress);
    return connection.send(method, "/pmq/app/v3/" + path, params) ? connection.answerBody() : std::string();
}

std::string get(int port, const std::string &fromAddress, const std::string &path, const httplib::Params &params = {})
{
    return call(port, fromAddress, "GET", path, params);
}

httplib::Params signInWith(const std::string &password, const std::string &account = kPhone)
{
    return {{"userName", account}, {"userPassword", password}};
}

bool succeeded(const std::string &body)
{
    return body.find("\"success\":\"0\"") != std::string::npos;
}

// A field of the answer's "data" ("" when there is none).
std::string dataField(const std::string &body, const std::string &field)
{
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object())
        return std::string();
    return answer["data"].value(field, std::string());
}

// What a password call was answered.
enum class Outcome { Through, Busy, ToldToWait, Other };

Outcome outcomeOf(const std::string &body)
{
    if (succeeded(body))
        return Outcome::Through;
    if (body.find(kBusy) != std::string::npos)
        return Outcome::Busy;
    if (body.find(kWaitAnswer) != std::string::npos)
        return Outcome::ToldToWait;
    return Outcome::Other;
}

// The milliseconds calls took and what they were answered.
struct Tally
{
    std::vector<double> ms;
    std::size_t counts[4] = {0, 0, 0, 0};

    void add(double took, Outcome outcome)
    {
        ms.push_back(took);
        ++counts[static_cast<int>(outcome)];
    }
    std::size_t of(Outcome outcome) const { return counts[static_cast<int>(outcome)]; }
    void merge(const Tally &other)
    {
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
        for (int i = 0; i < 4; ++i)
            counts[i] += other.counts[i];
    }
};

// Times `request` and notes what it was answered.
std::string timed(Tally &tally, const std::function<std::string()> &request)
{
    const auto start = Clock::now();
    const std::string body = request();
    tally.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), outcomeOf(body));
    return body;
}

void printTimes(const char *what, const Tally &tally)
{
    std::vector<double> times = tally.ms;
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    const double worst = times.empty() ? 0 : times.back();
    std::printf("%-46s median %8.1f ms   worst %8.1f ms   (%zu calls", what, median, worst, times.size());
    if (const std::size_t other = tally.ms.size() - tally.of(Outcome::Through))
        std::printf(", %zu failed", other);
    std::printf(")\n");
}

void printThrough(const char *what, const Tally &tally)
{
    std::vector<double> times = tally.ms;
    std::sort(times.begin(), times.end());
    std::printf("%-46s %4zu of %4zu got through (%zu busy, %zu told to wait, %zu other)", what, tally.of(Outcome::Through), times.size(),
                tally.of(Outcome::Busy), tally.of(Outcome::ToldToWait), tally.of(Outcome::Other));
    if (!times.empty())
        std::printf("   median %.1f ms, worst %.1f ms", times[times.size() / 2], times.back());
    std::printf("\n");
}

// The server started on a free port with a state folder of its own, started afresh from `data`.
class ServerProcess
{
public:
    ServerProcess(const std::string &program, const std::filesystem::path &data, const std::filesystem::path &state)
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
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data", data.c_str(), "--state", state.c_str(), "--reset",
                    static_cast<char *>(nullptr));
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
    // The memory the server holds now (its resident set), in MiB; 0 when it cannot be read.
    double residentMiB() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atof(line.c_str() + 6) / 1024.0;
        }
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// Runs `work` on `count` threads at once until `stop`.
class Loops
{
public:
    Loops(int count, std::function<void(int loop, const std::atomic<bool> &stop)> work)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, i, work] { work(i, m_stop); });
    }
    ~Loops()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Loops(const Loops &) = delete;
    Loops &operator=(const Loops &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Runs `work` for each of 0 to `count` - 1, on eight threads at once.
void shareOut(int count, const std::function<void(int n)> &work)
{
    std::atomic<int> next{0};
    const Loops loops(8, [&](int, const std::atomic<bool> &) {
        for (int n = next++; n < count; n = next++)
            work(n);
    });
}

// Streams of wrong sign-ins at the owner's account, each try from another address, while alive.
class Guessers
{
public:
    Guessers(int port, int streams)
        : m_loops(streams, [this, port](int, const std::atomic<bool> &stop) {
            while (!stop) {
                const std::string body = get(port, addressOf(kGuessBlock, m_nextAddress++), "getUserLogin", signInWith(kWrongMd5));
                (body.find(kWrongAnswer) != std::string::npos ? m_wrong
                 : body.find(kWaitAnswer) != std::string::npos ? m_waits
                 : body.find(kBusy) != std::string::npos       ? m_busy
                                                               : m_other)++;
            }
        })
    {
        // The streams are under way once each has had a try answered.
        const auto started = Clock::now();
        while (answered() < static_cast<std::size_t>(streams) && Clock::now() - started < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_started = Clock::now();
    }

    std::size_t answered() const { return m_wrong + m_waits + m_busy + m_other; }
    void print() const
    {
        std::printf("wrong tries in %.1f s: %zu checked (wrong password), %zu told to wait, %zu told busy, %zu other\n",
                    std::chrono::duration<double>(Clock::now() - m_started).count(), m_wrong.load(), m_waits.load(), m_busy.load(),
                    m_other.load());
    }

private:
    std::atomic<unsigned> m_nextAddress{0};
    std::atomic<std::size_t> m_wrong{0};
    std::atomic<std::size_t> m_waits{0};
    std::atomic<std::size_t> m_busy{0};
    std::atomic<std::size_t> m_other{0};
    Clock::time_point m_started;
    // Last: its threads stop before the counts they add to go.
    Loops m_loops;
};

// The calls that hash a new password or check one, tried one after another as users make them.
class Customers
{
public:
    explicit Customers(int port)
        : m_port(port)
    {
    }

    // Signs up a user from the server's own machine and signs them in, for the password changes.
    bool prepare()
    {
        const std::string from = "127.0.0.1";
        const std::string code = get(m_port, from, "getMobileCode", {{"mobile", "13900000001"}});
        const std::string signedUp = call(m_port, from, "POST", "postUserRegisterWeb",
                                          {{"phone", "13900000001"},
                                           {"userName", "benchchanger"},
                                           {"password", kPasswordMd5},
                                           {"code", kFixedCode},
                                           {"sessionId", dataField(code, "sessionId")}});
        m_changeSession = dataField(get(m_port, from, "getUserLogin", signInWith(kPasswordMd5, "benchchanger")), "sessionId");
        return succeeded(signedUp) && !m_changeSession.empty();
    }

    // A new user signs up from a new address with a code to a new phone.
    void signUp()
    {
        const unsigned n = m_nextSignUp++;
        const std::string from = addressOf(kSignUpBlock, n);
        char phone[12];
        std::snprintf(phone, sizeof phone, "137%08u", n);
        const std::string code = get(m_port, from, "getMobileCode", {{"mobile", phone}});
        const std::string body = timed(signUps, [&] {
            return call(m_port, from, "POST", "postUserRegisterWeb",
                        {{"phone", phone},
                         {"userName", "bench" + std::to_string(n)},
                         {"password", kPasswordMd5},
                         {"code", kFixedCode},
                         {"sessionId", dataField(code, "sessionId")}});
        });
        if (succeeded(body))
            m_signedUp.push_back({phone, from});
    }
    // One who signed up sets a new password with a code checked on their phone.
    void recover()
    {
        if (m_signedUp.empty())
            return;
        // Named apart: clang 14 lets no lambda capture a structured binding.
        const std::string phone = m_signedUp.front().first;
        const std::string from = m_signedUp.front().second;
        m_signedUp.pop_front();
        const std::string code = get(m_port, from, "getMobileCode", {{"mobile", phone}});
        get(m_port, from, "getCheckCode", {{"mobile", phone}, {"code", kFixedCode}, {"sessionId", dataField(code, "sessionId")}});
        timed(recoveries,
              [&] { return call(m_port, from, "POST", "postFindPassword", {{"phone", phone}, {"newPassword", kNewPasswordMd5}}); });
    }
    // The signed-up user changes their password back and forth in their session.
    void changePassword()
    {
        const std::string body = timed(changes, [&] {
            return call(m_port, "127.0.0.1", "POST", "postChangePassword",
                        {{"sessionId", m_changeSession}, {"oldPassword", m_password}, {"newPassword", otherPassword()}});
        });
        if (succeeded(body))
            m_password = otherPassword();
    }
    // The owner signs in from their own address, 127.0.0.1.
    void ownerSignIn() { timed(ownerSignIns, [&] { return get(m_port, "127.0.0.1", "getUserLogin", signInWith(kPasswordMd5)); }); }

    Tally signUps;
    Tally recoveries;
    Tally changes;
    Tally ownerSignIns;

private:
    std::string otherPassword() const { return m_password == kPasswordMd5 ? kNewPasswordMd5 : kPasswordMd5; }

    int m_port;
    unsigned m_nextSignUp = 0;
    std::deque<std::pair<std::string, std::string>> m_signedUp; // phone, address
    std::string m_changeSession;
    std::string m_password = kPasswordMd5;
};

// Reads from 127.0.0.1 every `every` milliseconds for `seconds` while the other work goes on.
Tally readFor(int port, int seconds, int every)
{
    Tally reads;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (auto next = Clock::now(); reads.ms.size() < 5 || Clock::now() < deadline; next += std::chrono::milliseconds(every)) {
        std::this_thread::sleep_until(next);
        timed(reads, [&] { return get(port, "127.0.0.1", "getCategoryList"); });
    }
    return reads;
}

// The owner's sign-ins while the other user signs in over and over from their own addresses in `rivals` loops.
void ownerBesideRivals(int port, int rivals, int seconds, int every, const char *what)
{
    std::vector<Tally> rivalLoops(static_cast<std::size_t>(rivals));
    Tally owner;
    {
        Loops loops(rivals, [&](int loop, const std::atomic<bool> &stop) {
            const std::string &from = kRivalAddresses[static_cast<std::size_t>(loop) % kRivalAddresses.size()];
            Tally &tally = rivalLoops[static_cast<std::size_t>(loop)];
            while (!stop)
                timed(tally, [&] { return get(port, from, "getUserLogin", signInWith(kPasswordMd5, kOtherPhone)); });
        });
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            timed(owner, [&] { return get(port, "127.0.0.1", "getUserLogin", signInWith(kPasswordMd5)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(every * 10));
        }
    }
    Tally rivalSignIns;
    for (const Tally &loop : rivalLoops)
        rivalSignIns.merge(loop);
    std::printf("%s, %d loops of another user's right sign-ins:\n", what, rivals);
    printThrough("  the owner's sign-ins", owner);
    printThrough("  the other user's sign-ins", rivalSignIns);
}

// A copy of the sample data in `folder` with a fixed SMS code and no minute between two codes to a phone.
bool copyData(const std::filesystem::path &from, const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::copy(from, folder, std::filesystem::copy_options::recursive, error);
    if (error)
        return false;
    std::ifstream in(folder / "server.json");
    nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!settings.is_object())
        return false;
    settings["fixedSmsCode"] = kFixedCode;
    settings["codeIntervalSeconds"] = 0;
    in.close();
    std::ofstream(folder / "server.json") << settings.dump(2) << '\n';
    return true;
}

// `count` sign-ins of unknown names `bytes` long, each from another address, sent by a few loops at once.
void floodUnknownNames(const ServerProcess &server, int count, int bytes)
{
    const double before = server.residentMiB();
    std::atomic<int> wrong{0};
    const auto started = Clock::now();
    shareOut(count, [&](int n) {
        std::string name = "nobody-" + std::to_string(n) + "-";
        name.resize(static_cast<std::size_t>(std::max<int>(bytes, static_cast<int>(name.size()))), 'x');
        const std::string body =
            get(server.port(), addressOf(kFloodBlock, static_cast<unsigned>(n)), "getUserLogin", signInWith(kWrongMd5, name));
        wrong += body.find(kWrongAnswer) != std::string::npos ? 1 : 0;
    });
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%d sign-ins of unknown %d-byte names from as many addresses in %.1f s (%d told wrong): server memory %.1f MiB before, "
                "%.1f MiB after\n",
                count, bytes, took, wrong.load(), before, server.residentMiB());
}

// `askers` addresses ask for a code to one phone, a few at once.
void askCodesForOnePhone(int port, int askers)
{
    const std::string phone = "13912345678";
    std::atomic<int> sent{0};
    std::atomic<int> refused{0};
    std::atomic<int> leastMinutes{1 << 30};
    const auto started = Clock::now();
    shareOut(askers, [&](int n) {
        const std::string body = get(port, addressOf(kAskerBlock, static_cast<unsigned>(n)), "getMobileCode", {{"mobile", phone}});
        if (succeeded(body)) {
            ++sent;
        } else if (const std::size_t at = body.find(kPhoneBound); at != std::string::npos) {
            ++refused;
            // "...请N分钟后再试": the least wait told is how long the phone's hour still has to run.
            const std::size_t digits = body.find_first_of("0123456789", at);
            const int minutes = digits == std::string::npos ? 0 : std::atoi(body.c_str() + digits);
            for (int least = leastMinutes; minutes < least && !leastMinutes.compare_exchange_weak(least, minutes);)
                ;
        }
    });
    std::printf("%d addresses asking a code to one phone in %.1f s (the one-a-minute rule off): %d sent, %d refused for the phone "
                "(told to wait %d minutes at least), %d other; codes to that phone in an hour: %d\n",
                askers, std::chrono::duration<double>(Clock::now() - started).count(), sent.load(), refused.load(),
                refused ? leastMinutes.load() : 0, askers - sent - refused, sent.load());
}

} // namespace

int main(int argc, char **argv)
{
    std::string program = PMQ_SAMPLE_SERVER_EXECUTABLE;
    std::filesystem::path data = std::filesystem::path(__FILE__).parent_path().parent_path() / "tools" / "sample-server" / "data";
    int streams = 8;
    int reads = 100;
    int seconds = 20;
    int every = 20;
    int rivals = 6;
    int flood = 6000;
    int nameBytes = 7000;
    int askers = 1174;
    const std::map<std::string, int *> numbers = {{"--streams", &streams}, {"--reads", &reads},  {"--seconds", &seconds},
                                                  {"--every", &every},     {"--rivals", &rivals}, {"--flood", &flood},
                                                  {"--name-bytes", &nameBytes}, {"--askers", &askers}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--server")
            program = argv[i + 1];
        else if (option == "--data")
            data = argv[i + 1];
        else if (const auto number = numbers.find(option); number != numbers.end())
            *number->second = std::max(1, std::atoi(argv[i + 1]));
    }
    char folder[] = "/tmp/signin-stall-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    const std::filesystem::path work = folder;
    int status = 0;
    if (!copyData(data, work / "data")) {
        std::cerr << "the sample data cannot be copied from " << data << "\n";
        status = 1;
    }
    if (status == 0) {
        ServerProcess server(program, work / "data", work / "state");
        const int port = server.port();
        Customers customers(port);
        if (port <= 0 || !customers.prepare()) {
            std::cerr << "the server did not start or sign a user up: " << program << "\n";
            status = 1;
        } else {
            std::printf("server %s, %d streams of wrong sign-ins, each try from another 127.x address\n", program.c_str(), streams);
            Tally quiet;
            for (int i = 0; i < reads; ++i)
                timed(quiet, [&] { return get(port, "127.0.0.1", "getCategoryList"); });
            Tally quietSignIn;
            timed(quietSignIn, [&] { return get(port, "127.0.0.1", "getUserLogin", signInWith(kPasswordMd5)); });
            printTimes("quiet: getCategoryList", quiet);
            printTimes("quiet: the owner's sign-in", quietSignIn);
            // The other user signs in once from each of their addresses, which count as theirs from then on.
            for (const std::string &address : kRivalAddresses)
                get(port, address, "getUserLogin", signInWith(kPasswordMd5, kOtherPhone));

            Tally loaded;
            {
                const Guessers guessers(port, streams);
                Loops users(1, [&](int, const std::atomic<bool> &stop) {
                    while (!stop) {
                        customers.signUp();
                        customers.recover();
                        customers.changePassword();
                        customers.ownerSignIn();
                    }
                });
                loaded = readFor(port, seconds, every);
                guessers.print();
            }
            printTimes("under the streams: getCategoryList", loaded);
            printThrough("under the streams: sign-ups", customers.signUps);
            printThrough("under the streams: recoveries", customers.recoveries);
            printThrough("under the streams: password changes", customers.changes);
            printThrough("under the streams: the owner's sign-ins", customers.ownerSignIns);

            {
                const Guessers guessers(port, streams);
                ownerBesideRivals(port, rivals, std::max(1, seconds / 2), every, "under the streams");
            }
            ownerBesideRivals(port, rivals, std::max(1, seconds / 2), every, "without the streams");
        }
    }
    if (status == 0) {
        // A server of its own: what the first one keeps of the streams is not the flood's.
        ServerProcess server(program, work / "data", work / "flood-state");
        if (server.port() <= 0) {
            std::cerr << "the server did not start: " << program << "\n";
            status = 1;
        } else {
            floodUnknownNames(server, flood, nameBytes);
            askCodesForOnePhone(server.port(), askers);
        }
    }
    std::error_code error;
    std::filesystem::remove_all(work, error);
    return status;
}
