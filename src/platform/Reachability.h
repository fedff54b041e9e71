#pragma once

#include <optional>

// Whether the network can be reached right now, as the phone's reachability monitor reports it.
class Reachability
{
public:
    // The monitor started at launch.
    static Reachability &shared();

    // Starts watching the network (cheap; safe to call more than once).
    void startMonitoring();
    // Whether the network is reachable at this moment.
    bool isReachable() const;
    // Tests fix the answer; an empty value goes back to the real network state.
    void setReachableOverride(std::optional<bool> reachable);

private:
    Reachability() = default;
    std::optional<bool> m_override;
    bool m_started = false;
};
