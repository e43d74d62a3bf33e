#include <suite/library.h>

#include <QFile>

#include <dlfcn.h>

namespace vrx::ksafe {

void KLibrary::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    m_handle = nullptr;
}

bool KLibrary::loadSystem()
{
    if (m_handle)
        return true;
    // The loader takes an empty name for the running program, and stops reading at a zero.
    if (m_fileName.isEmpty() || m_fileName.contains(QChar::Null)) {
        m_error = QStringLiteral("not a file name");
        return false;
    }
    m_handle = dlopen(QFile::encodeName(m_fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    m_error = m_handle ? QString() : QString::fromLocal8Bit(dlerror());
    return m_handle != nullptr;
}

void KLibrary::unload()
{
    if (void* const handle = std::exchange(m_handle, nullptr))
        dlclose(handle);
}

void* KLibrary::resolve(const char* symbol) const
{
    return m_handle && symbol ? dlsym(m_handle, symbol) : nullptr;
}

} // namespace vrx::ksafe
