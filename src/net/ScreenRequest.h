#pragma once

#include "net/BaseNetApi.h"

#include <QPointer>

#include <functional>
#include <utility>

class BaseViewController;

// The latest request of one kind a screen started, held by the screen as a member.
//
// The rules every screen's requests follow, written once here and in BaseNetApi::startForScreen:
// - the screen owns the request and plays the roles it names on it (loading panel, session expiry,
//   no-network placeholder);
// - the blocks get the request as its own type and never run once the screen is gone;
// - the request stops when the screen leaves its stack (unless it must reach the server all the
//   same: RunsPastStackRole);
// - while another user than the request's is signed in, the blocks are held back (the held-back
//   block runs instead);
// - start() stops and drops the request of this kind before (its blocks never run): the new one
//   takes its place; startIfIdle() does nothing while one still runs (a second tap);
//   startAlongside() leaves the one before running to its end (both answers count).
// A request that is no screen's on purpose (a sign-in that outlives its form, the application's
// own refresh) is started for no screen: no roles, no guard, no stop; its owner sees to the rest.
template <class Request>
class ScreenRequest
{
public:
    using Block = std::function<void(Request *request)>;
    using Roles = BaseNetApi::ScreenRoles;

    // The latest request started here, while it exists.
    Request *get() const { return m_request.data(); }
    Request *operator->() const { return m_request.data(); }
    explicit operator bool() const { return !m_request.isNull(); }
    // Whether the latest request waits for or runs its transfer.
    bool isRunning() const { return m_request && m_request->requestOperation().isExecuting(); }
    // Stops the latest request; neither block runs. It stays, to be started again.
    void stop()
    {
        if (m_request)
            m_request->stop();
    }
    // Stops and drops the latest request.
    void discard()
    {
        if (m_request)
            m_request->discard();
        m_request = nullptr;
    }

    // Drops the request before and starts `request` for `screen`; returns it. `heldBack` runs
    // instead of the blocks while another user than the request's is signed in, for what the
    // screen keeps whoever is (a spinner that must end).
    Request *start(BaseViewController *screen, Request *request, Roles roles, Block success, Block failure = {}, Block heldBack = {})
    {
        discard();
        return startAlongside(screen, request, roles, std::move(success), std::move(failure), std::move(heldBack));
    }

    // As start, but the request before is not stopped: it runs on, its blocks run, and the screen
    // still owns it. Only the new one is held here from now on.
    Request *startAlongside(BaseViewController *screen, Request *request, Roles roles, Block success, Block failure = {},
                            Block heldBack = {})
    {
        m_request = request;
        if (request)
            request->startForScreen(screen, roles, typed(std::move(success)), typed(std::move(failure)), typed(std::move(heldBack)));
        return request;
    }

    // As start with the request `make` builds, unless the latest one still runs: then nothing is
    // made or sent and nullptr is returned.
    template <class Make>
    Request *startIfIdle(BaseViewController *screen, Make &&make, Roles roles, Block success, Block failure = {}, Block heldBack = {})
    {
        if (isRunning())
            return nullptr;
        return start(screen, std::forward<Make>(make)(), roles, std::move(success), std::move(failure), std::move(heldBack));
    }

private:
    static BaseNetApi::CompletionBlock typed(Block block)
    {
        if (!block)
            return {};
        return [block = std::move(block)](BaseNetApi *request) { block(static_cast<Request *>(request)); };
    }

    QPointer<Request> m_request;
};
