#pragma once

#include <com/export.h>
#include <os/descriptor.h>

#include <QString>

namespace os {

// A name by which the processes of one user find the same object: a file in a folder that nobody else can
// enter. Every holder keeps a lock on it, and the last one to let go removes it.
class ZODAR_API SharedName
{
public:
    enum class Kind { Pipe, NewSegment, ExistingSegment };

    SharedName(const QString& name, Kind kind);
    SharedName(const SharedName&) = delete;
    SharedName& operator=(const SharedName&) = delete;
    ~SharedName();

    // Open for reading and writing, neither of which blocks; none when the name could not be had.
    const Descriptor& file() const { return m_file; }
    const QByteArray& path() const { return m_path; }

    // Removes the names that processes held until they were killed, and the segments behind them.
    static void RemoveAbandoned();

private:
    QByteArray m_path;
    Descriptor m_file;
};

} // namespace os
