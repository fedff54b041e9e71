#include "PasswordHasher.h"

#include <sched.h>

#include <algorithm>
#include <thread>

PasswordHasher::Turn::Turn(PasswordHasher &hasher, Caller caller, std::string key)
    : m_hasher(hasher)
    , m_caller(caller)
    , m_key(std::move(key))
{
}

PasswordHasher::Turn::~Turn()
{
    m_hasher.giveBack(m_caller, m_key);
}

PasswordHasher::PasswordHasher(std::size_t turns)
    : m_turns(std::max<std::size_t>(turns, 1))
{
}

std::size_t PasswordHasher::defaultTurns()
{
    // The processors this process may run on (taskset narrows them), not all the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    const std::size_t processors = usable > 0 ? static_cast<std::size_t>(usable) : std::thread::hardware_concurrency();
    // Three at least: one for guesses, one more that sign-ups may take, and the last kept for users.
    return std::max<std::size_t>(processors, 3);
}

void PasswordHasher::setTurns(std::size_t turns)
{
    const std::lock_guard lock(m_mutex);
    m_turns = std::max<std::size_t>(turns, 1);
}

std::size_t PasswordHasher::guessTurns() const
{
    const std::lock_guard lock(m_mutex);
    return guessTurnsOf(m_turns);
}

std::size_t PasswordHasher::guessTurnsOf(std::size_t turns)
{
    // Half, and below four turns one: with guesses at their share a sign-up still finds a turn
    // that leaves the last one to users.
    return turns < 4 ? 1 : turns / 2;
}

void PasswordHasher::setFunctions(Hash hash, Verify verify)
{
    const std::lock_guard lock(m_mutex);
    m_hash = std::move(hash);
    m_verify = std::move(verify);
}

bool PasswordHasher::isOpen(Caller caller, const std::string &key) const
{
    if (m_taken >= m_turns)
        return false;
    // One call of an account at a time: a user signing in over and over from their own addresses
    // takes one turn, never the ones the other accounts need.
    if (caller != Caller::Guess && !key.empty() && m_keys.count({caller, key}) != 0)
        return false;
    if (caller == Caller::User || m_turns == 1)
        return true;
    // The last turn is the users': neither guesses nor sign-ups, from however many addresses, hold them out.
    if (m_guesses + m_signUps + 1 >= m_turns)
        return false;
    return caller == Caller::SignUp || m_guesses < guessTurnsOf(m_turns);
}

std::shared_ptr<PasswordHasher::Turn> PasswordHasher::tryTurn(Caller caller, const std::string &key)
{
    const std::string held = caller == Caller::Guess ? std::string() : key;
    {
        const std::lock_guard lock(m_mutex);
        if (!isOpen(caller, held))
            return nullptr;
        ++m_taken;
        m_guesses += caller == Caller::Guess ? 1 : 0;
        m_signUps += caller == Caller::SignUp ? 1 : 0;
        if (!held.empty())
            m_keys.insert({caller, held});
    }
    try {
        return std::shared_ptr<Turn>(new Turn(*this, caller, held));
    } catch (...) {
        giveBack(caller, held);
        throw;
    }
}

void PasswordHasher::giveBack(Caller caller, const std::string &key)
{
    const std::lock_guard lock(m_mutex);
    --m_taken;
    m_guesses -= caller == Caller::Guess ? 1 : 0;
    m_signUps -= caller == Caller::SignUp ? 1 : 0;
    if (!key.empty())
        m_keys.erase({caller, key});
}

void PasswordHasher::run(const Turn &, Job &job) const
{
    Hash hash;
    Verify verify;
    {
        // Copied, so that the functions run without the hasher's lock.
        const std::lock_guard lock(m_mutex);
        hash = m_hash;
        verify = m_verify;
    }
    try {
        if (job.storedHash) {
            job.matched = verify ? verify(*job.storedHash, job.password) : AccountSecrets::passwordMatches(*job.storedHash, job.password);
            if (!job.matched)
                return;
        }
        if (!job.newPassword.empty())
            job.newHash = hash ? hash(job.newPassword, job.cost) : AccountSecrets::passwordHash(job.newPassword, job.cost);
    } catch (...) {
        job.failed = true;
    }
}
