#include "PasswordHasher.h"

#include <sched.h>

#include <algorithm>
#include <thread>

PasswordHasher::Turn::Turn(PasswordHasher &hasher)
    : m_hasher(hasher)
{
}

PasswordHasher::Turn::~Turn()
{
    m_hasher.giveBack();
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
    // Two at least: one of them is kept for users at their own address.
    return std::max<std::size_t>(processors, 2);
}

void PasswordHasher::setTurns(std::size_t turns)
{
    const std::lock_guard lock(m_mutex);
    m_turns = std::max<std::size_t>(turns, 1);
}

void PasswordHasher::setFunctions(Hash hash, Verify verify)
{
    const std::lock_guard lock(m_mutex);
    m_hash = std::move(hash);
    m_verify = std::move(verify);
}

std::shared_ptr<PasswordHasher::Turn> PasswordHasher::tryTurn(bool ownAddress)
{
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t open = ownAddress || m_turns == 1 ? m_turns : m_turns - 1;
        if (m_taken >= open)
            return nullptr;
        ++m_taken;
    }
    try {
        return std::shared_ptr<Turn>(new Turn(*this));
    } catch (...) {
        giveBack();
        throw;
    }
}

void PasswordHasher::giveBack()
{
    const std::lock_guard lock(m_mutex);
    --m_taken;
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
