#pragma once

#include "AccountSecrets.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

// Where the sample server checks and hashes passwords: outside its API's lock, and only a few at
// once (one a processor it may use, three at least), so that a stream of sign-ins neither stalls
// the other calls nor takes more memory than the machine has (an interactive Argon2id hash takes
// 64 MiB). A call takes a turn before it hashes; one that finds no turn open to it is answered at
// once instead. Who asks decides which turns are open: guesses (sign-ins from an address the
// account did not sign in from lately) hold at most half of them, guesses and sign-ups together
// all but the last, and an account's own users take any, one call of an account (or of a sign-up's
// code) at a time. So no kind of caller, and no single account, holds every other out.
// The check and the hash can be replaced (tests hold them to see what is answered meanwhile).
// Thread-safe.
class PasswordHasher
{
public:
    // Makes a new salted hash of a password at a cost.
    using Hash = std::function<std::string(const std::string &password, AccountSecrets::Cost cost)>;
    // Whether a password is the one a stored hash was made from.
    using Verify = std::function<bool(const std::string &storedHash, const std::string &password)>;

    // Who asks for a turn.
    enum class Caller {
        // A sign-in from an address its account did not sign in from lately: anybody's guess, for all the server knows.
        Guess,
        // A sign-up, its phone's code checked: a new account, from anywhere.
        SignUp,
        // An account's own user: a sign-in from an address it signed in from lately, a change of
        // the password in its session, a recovery with the code its phone got.
        User,
    };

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
        Turn(PasswordHasher &hasher, Caller caller, std::string key);
        PasswordHasher &m_hasher;
        Caller m_caller;
        std::string m_key;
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

    // How many hashes run at once unless changed: the processors this process may run on, at least three.
    [[nodiscard]] static std::size_t defaultTurns();
    // How many hashes may run at once from now on (at least one); turns held now are kept.
    void setTurns(std::size_t turns);
    // How many turns guesses may hold at once now.
    [[nodiscard]] std::size_t guessTurns() const;
    // Replaces the check and the hash (an empty one: AccountSecrets' own).
    void setFunctions(Hash hash, Verify verify);
    // A turn at hashing for `caller`, or nothing when no turn open to it is free. `key` names the
    // account of a user (the code session of a sign-up): while it holds a turn, another call of it gets none.
    [[nodiscard]] std::shared_ptr<Turn> tryTurn(Caller caller, const std::string &key = {});
    // Does `job` with a turn held; never throws (a failure sets `job.failed`).
    void run(const Turn &turn, Job &job) const;

private:
    [[nodiscard]] bool isOpen(Caller caller, const std::string &key) const;
    [[nodiscard]] static std::size_t guessTurnsOf(std::size_t turns);
    void giveBack(Caller caller, const std::string &key);

    mutable std::mutex m_mutex;
    std::size_t m_turns;
    std::size_t m_taken = 0;
    std::size_t m_guesses = 0; // of m_taken
    std::size_t m_signUps = 0; // of m_taken
    std::set<std::pair<Caller, std::string>> m_keys; // of the sign-ups and users holding a turn
    Hash m_hash;
    Verify m_verify;
};
