#pragma once

#include "AccountSecrets.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Where the sample server checks and hashes passwords: outside its API's lock, and only a few at
// once (one a processor it may use), so that a stream of sign-ins neither stalls the other calls
// nor takes more memory than the machine has (an interactive Argon2id hash takes 64 MiB). A call
// takes a turn before it hashes; one that finds every turn taken is answered at once instead. The
// last turn is kept for users signing in from their own address: guesses from everywhere else
// never hold a user out there.
// The check and the hash can be replaced (tests hold them to see what is answered meanwhile).
// Thread-safe.
class PasswordHasher
{
public:
    // Makes a new salted hash of a password at a cost.
    using Hash = std::function<std::string(const std::string &password, AccountSecrets::Cost cost)>;
    // Whether a password is the one a stored hash was made from.
    using Verify = std::function<bool(const std::string &storedHash, const std::string &password)>;

    // One of the few turns at hashing, given back when the last copy of its pointer goes.
    class Turn
    {
    public:
        // Gives the turn back to its hasher.
        ~Turn();
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        friend class PasswordHasher;
        explicit Turn(PasswordHasher &hasher);
        PasswordHasher &m_hasher;
    };

    // What one call asks of the hasher with its turn, and what it got.
    struct Job
    {
        // The hash `password` is checked against; none: nothing is checked.
        std::optional<std::string> storedHash;
        std::string password;
        // Hashed at `cost` when not empty, once the check (if any) passed.
        std::string newPassword;
        AccountSecrets::Cost cost = AccountSecrets::Cost::Light;
        // Whether `password` matched `storedHash`.
        bool matched = false;
        // The hash of `newPassword` ("" when it was not made).
        std::string newHash;
        // The check or the hash could not be done (out of memory): nothing it gave holds.
        bool failed = false;
    };

    // A hasher that lets `turns` hashes run at once.
    explicit PasswordHasher(std::size_t turns = defaultTurns());
    PasswordHasher(const PasswordHasher &) = delete;
    PasswordHasher &operator=(const PasswordHasher &) = delete;

    // How many hashes run at once unless changed: the processors this process may run on, at least two.
    [[nodiscard]] static std::size_t defaultTurns();
    // How many hashes may run at once from now on (at least one); turns held now are kept.
    void setTurns(std::size_t turns);
    // Replaces the check and the hash (an empty one: AccountSecrets' own).
    void setFunctions(Hash hash, Verify verify);
    // A turn at hashing, or nothing when every turn open to the call is taken (`ownAddress`: a
    // user signing in from their own address, who may take the last one).
    [[nodiscard]] std::shared_ptr<Turn> tryTurn(bool ownAddress = false);
    // Does `job` with a turn held; never throws (a failure sets `job.failed`).
    void run(const Turn &turn, Job &job) const;

private:
    void giveBack();

    mutable std::mutex m_mutex;
    std::size_t m_turns;
    std::size_t m_taken = 0;
    Hash m_hash;
    Verify m_verify;
};
