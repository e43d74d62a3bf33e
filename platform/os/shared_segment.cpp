#include <os/shared_segment.h>

#include <QFile>

#include <sys/shm.h>

namespace os {

bool SharedSegment::Create(const QString& name, int size)
{
    constexpr std::size_t kAttempts = 8;

    // The system's key is made from the inode of the name's file, and may be in use. While the files that
    // were tried stay open, each attempt gets another inode.
    std::vector<std::unique_ptr<SharedName>> tried;
    SharedName::RemoveAbandoned();
    while (tried.size() < kAttempts && takeName(name, SharedName::Kind::NewSegment)) {
        if (m_memory->create(size)) {
            m_bytes = {static_cast<std::byte*>(m_memory->data()), static_cast<std::size_t>(size)};
            return true;
        }
        unlink(m_name->path());
        tried.push_back(std::move(m_name));
    }
    return false;
}

bool SharedSegment::Attach(const QString& name, int size)
{
    if (!takeName(name, SharedName::Kind::ExistingSegment) || !m_memory->attach()
        || m_memory->size() < size) {
        Detach();
        return false;
    }
    m_bytes = {static_cast<std::byte*>(m_memory->data()), static_cast<std::size_t>(size)};
    unname();
    return true;
}

void SharedSegment::Detach()
{
    m_bytes = {};
    m_memory.reset();
    m_name.reset();
}

// With a native key Qt makes no semaphore, which only its creator would ever remove.
bool SharedSegment::takeName(const QString& name, SharedName::Kind kind)
{
    Detach();
    m_name = std::make_unique<SharedName>(name, kind);
    m_memory.emplace().setNativeKey(QFile::decodeName(m_name->path()));
    return static_cast<bool>(m_name->file());
}

// The system removes a segment without a name when the last process detaches, also one that is killed. With
// a name, only a detach that finds itself the last removes it, and a killed process does not detach. Qt keys
// a native name by ftok(name, 'Q'); the segment found must be the one that this process attached just now.
void SharedSegment::unname() const
{
    constexpr int kQtProjectId = 'Q';

    const key_t key = ftok(m_name->path(), kQtProjectId);
    const int id = key == -1 ? -1 : shmget(key, 0, 0);
    shmid_ds status{};
    if (id != -1 && shmctl(id, IPC_STAT, &status) == 0 && status.shm_lpid == getpid()
        && status.shm_segsz == static_cast<std::size_t>(m_memory->size()))
        shmctl(id, IPC_RMID, nullptr);
}

} // namespace os
