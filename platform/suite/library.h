#pragma once

#include <com/export.h>

#include <QString>

namespace vrx::ksafe {

// A shared library. Once loaded it stays, also after this object is gone, unless unload() is called:
// functions and objects that came from it may outlive their loader.
class ZODAR_API KLibrary
{
public:
    explicit KLibrary(QString fileName = {}) : m_fileName(std::move(fileName)) {}
    KLibrary(const KLibrary&) = delete;
    KLibrary& operator=(const KLibrary&) = delete;

    // The name is used as it stands; no prefix or suffix is tried.
    void setFileName(const QString& fileName);
    const QString& fileName() const { return m_fileName; }

    bool loadSystem();
    void unload();
    // Why loadSystem() failed.
    const QString& errorString() const { return m_error; }

    // Null when the library is not loaded or has no such symbol.
    void* resolve(const char* symbol) const;

    // Loads the library and finds one of its functions.
    template <class Function>
    Function* entryPoint(const char* symbol)
    {
        return loadSystem() ? reinterpret_cast<Function*>(resolve(symbol)) : nullptr;
    }

private:
    QString m_fileName;
    QString m_error;
    void* m_handle = nullptr;
};

} // namespace vrx::ksafe
