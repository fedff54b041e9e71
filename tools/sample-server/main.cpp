/*
 * Starts the sample server from the command line: it reads options, builds the server, and reports
 * load problems and the state file on standard error. It then gives the payment routes the WeChat
 * merchant from the environment and runs until SIGINT or SIGTERM stops it. Building the server can
 * throw, which ends the program with 1.
 */
#include "AccountSecrets.h"
#include "PaymentRoutes.h"
#include "SampleDatabase.h"
#include "SampleServer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Set only once the server exists, so a signal before then does nothing.
SampleServer *g_server = nullptr;

void onSignal(int)
{
    if (g_server)
        g_server->stop();
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

int usage()
{
    std::cerr << "usage: pmq-sample-server [--host 127.0.0.1] [--port 8080] [--data DIR] [--static DIR] [--offer-update 1]\n"
                 "                         [--state DIR] [--reset] [--password-cost interactive|light]\n"
                 "  --port 0 picks a free port and prints it alone on standard output\n"
                 "  --state DIR keeps what the users do in DIR (default: " << SampleDatabase::defaultFolder().string() << ")\n"
                 "  --reset starts again from the sample data\n"
                 "  --password-cost light hashes new passwords at the least cost (tests); interactive by default\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string host = "127.0.0.1";
    int port = 8080;
    std::filesystem::path data = SampleServer::defaultDataDir();
    std::filesystem::path pages = SampleServer::defaultStaticDir();
    std::filesystem::path state = SampleDatabase::defaultFolder();
    bool offerUpdate = false;
    bool reset = false;
    AccountSecrets::Cost passwordCost = AccountSecrets::Cost::Interactive;
    // Every option but --reset takes the next argument as its value.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--reset") {
            reset = true;
            continue;
        }
        // An option with no value after it, even an unknown one, prints the usage and exits with
        // 2.
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (option == "--host") {
            host = value;
        } else if (option == "--port") {
            char *end = nullptr;
            // The whole text must be digits in 0..65535; "80x" stops strtol before the end and
            // fails.
            const long parsed = std::strtol(value.c_str(), &end, 10);
            if (!end || *end != '\0' || parsed < 0 || parsed > 65535)
                return usage();
            port = static_cast<int>(parsed);
        } else if (option == "--data") {
            data = value;
        } else if (option == "--static") {
            pages = value;
        } else if (option == "--state") {
            state = value;
        } else if (option == "--password-cost") {
            if (value != "interactive" && value != "light")
                return usage();
            passwordCost = value == "light" ? AccountSecrets::Cost::Light : AccountSecrets::Cost::Interactive;
        } else if (option == "--offer-update") {
            // Any other text, such as "0" or "no", leaves the offer off.
            offerUpdate = value == "1" || value == "yes" || value == "true";
        } else {
            return usage();
        }
    }
    std::unique_ptr<SampleServer> made;
    try {
        made = std::make_unique<SampleServer>(data, pages, state / SampleDatabase::kFileName, reset, passwordCost);
    } catch (const std::exception &error) {
        std::cerr << "sample server: " << error.what() << "\n";
        return 1;
    }
    SampleServer &server = *made;
    server.api().setOfferUpdate(offerUpdate);
    for (const std::string &problem : server.api().loadProblems())
        std::cerr << "sample data: " << problem << "\n";
    for (const std::string &note : server.api().database().notes())
        std::cerr << "sample server: " << note << "\n";
    // isNewDatabase tells whether this run seeded the state from the sample data or reopened it.
    std::cerr << "sample server: " << (server.api().isNewDatabase() ? "new state from the sample data in " : "state kept in ")
              << server.api().database().file().string() << " (--reset starts again)" << std::endl;
    // The WeChat Pay merchant the client signs for: the same settings run.sh gives the client.
    PaymentRoutes::WeChatMerchant merchant;
    merchant.appId = environment("PMQ_WECHAT_APP_ID");
    merchant.mchId = environment("PMQ_WECHAT_MCH_ID");
    merchant.apiKey = environment("PMQ_WECHAT_API_KEY");
    // Only a warning: the merchant is set all the same, and the payment routes decide what a bad
    // key means.
    if (merchant.apiKey.size() != 32)
        std::cerr << "sample server: WeChat Pay off (PMQ_WECHAT_API_KEY is not a 32-character key)\n";
    server.api().payments().setWeChatMerchant(merchant);
    // Set before the handlers are installed, so a signal always finds the server.
    g_server = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const bool printPort = port == 0;
    // The callback receives the port actually bound, which for --port 0 is the one picked and
    // printed alone on standard output.
    const bool served = server.run(host, port, [&](int bound) {
        if (printPort)
            std::cout << bound << std::endl;
        std::cerr << "sample server on http://" << host << ":" << bound << "/pmq/app/v3/" << std::endl;
    });
    // run returns false when it cannot listen; the message names the asked port, which may be 0.
    if (!served) {
        std::cerr << "cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    return 0;
}
