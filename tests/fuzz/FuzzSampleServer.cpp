#include "SampleServer.h"

#include "FuzzAssert.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

SampleServer *g_server = nullptr;
httplib::Client *g_client = nullptr;

const char *const kMultipartBoundary = "pmqfuzz";

// A signed-in session of one of the sample users, for the calls that need one; "" when no
// sample user can sign in any more (an input changed their passwords).
std::string signIn()
{
    for (const char *name : {"pmq_sample", "pmq_linyi"}) {
        const SampleApi::Json answer =
            g_server->api().handle("getUserLogin", {{"userName", name}, {"userPassword", "e10adc3949ba59abbe56e057f20f883e"}});
        if (answer.value("success", std::string()) == "0")
            return answer["data"].value("sessionId", std::string());
    }
    return std::string();
}

// The bytes a URL may carry as they are; every other byte goes percent-encoded.
std::string urlSafe(const std::string &text, bool inPath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string safe;
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.' || (inPath ? c == '/' : (c == '%' || c == '&' || c == '=' || c == '+'));
        if (plain) {
            safe += char(c);
        } else {
            safe += '%';
            safe += hex[c >> 4];
            safe += hex[c & 15];
        }
    }
    return safe;
}

// Every answer the server builds must be sendable: an answer that cannot be written out (text
// that is not UTF-8 in it, say) would break that page for everyone.
void checkSendable(const std::string &path, const SampleApi::Args &args)
{
    try {
        (void)g_server->api().handle(path, args).dump();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the answer to %s cannot be sent after this input: %s\n", path.c_str(), error.what());
        FUZZ_ASSERT(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Never deleted: the server's threads run until the process ends.
    g_server = new SampleServer;
    g_server->api().setSmsSink([](const std::string &, const std::string &) {});
    if (!g_server->start()) {
        std::fprintf(stderr, "the sample server did not start\n");
        std::abort();
    }
    g_client = new httplib::Client("127.0.0.1", g_server->port());
    g_client->set_keep_alive(true);
    // Headers and body leave at once, not held back until the server acknowledges the headers.
    g_client->set_tcp_nodelay(true);
    return 0;
}

// Any call as a client could send it, a GET with its query, a URL-encoded form or a multipart
// form (the first byte chooses; the path follows up to a line break, then the query or body),
// signed in as a sample user: the server answers every call with its envelope, never with the
// text of an answer that failed while being built, and afterwards it can still send every page
// that shows what a call may have stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t lineEnd = rest.find('\n');
    const std::string name = urlSafe(rest.substr(0, lineEnd), true);
    const std::string body = lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 1);
    const bool onApi = name.empty() || name.front() != '/';
    const std::string path = onApi ? "/pmq/app/v3/" + name : name;

    const std::string sessionId = signIn();
    const std::string target = path + "?sessionId=" + sessionId;
    httplib::Result result = [&] {
        if (kind == 0)
            return g_client->Get(target + "&" + urlSafe(body, false));
        if (kind == 1)
            return g_client->Post(target, body, "application/x-www-form-urlencoded");
        return g_client->Post(target, body, std::string("multipart/form-data; boundary=") + kMultipartBoundary);
    }();
    FUZZ_ASSERT(result);
    if (onApi && result->status == 200) {
        const nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
        FUZZ_ASSERT(answer.is_object() && answer.contains("success"));
        // The text the server falls back on when building an answer threw.
        if (answer.value("message", std::string()) == "服务器繁忙,请稍后再试")
            std::fprintf(stderr, "the call %s failed while its answer was built\n", name.c_str());
        FUZZ_ASSERT(answer.value("message", std::string()) != "服务器繁忙,请稍后再试");
    }

    // What the call named, read back: the store it rated or marked, the user's own pages.
    httplib::Params sent;
    httplib::detail::parse_query_text(body, sent);
    const SampleApi::Args session = {{"sessionId", sessionId}};
    for (const char *page : {"getUserInfo", "getMyRemark", "getMyMessage", "getMyReadMessage", "getMyPosts", "getMyContacts",
                             "getBoundBankCard", "getTopUpListForUser", "getMyFavorite", "getMyCommodityFavorite"})
        checkSendable(page, session);
    for (const auto &[key, value] : sent) {
        if (key == "storeId") {
            checkSendable("getStoreDetailInfo", {{"storeId", value}, {"sessionId", sessionId}});
            checkSendable("getRemarkMeByUser", {{"storeId", value}});
        } else if (key == "orderId") {
            checkSendable("getOrderDetail", {{"orderId", value}, {"sessionId", sessionId}});
        }
    }
    // The session ends with the input: the server holds no more after it than before, unless the
    // call itself stored something.
    (void)g_server->api().handle("getUserLogout", session);
    return 0;
}
