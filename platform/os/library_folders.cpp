#include <os/library_folders.h>

#include <QFile>
#include <QScopeGuard>

#include <dlfcn.h>
#include <gnu/lib-names.h>

namespace os {

QStringList SystemLibraryFolders()
{
    // Asked of the C library, which has no search path of its own.
    void* const libc = dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
    if (!libc)
        return {};
    const auto close = qScopeGuard([libc] { dlclose(libc); });

    Dl_serinfo size{};
    if (dlinfo(libc, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<Dl_serinfo> storage(size.dls_size / sizeof size + 1, size);
    if (dlinfo(libc, RTLD_DI_SERINFO, storage.data()) != 0)
        return {};

    QStringList folders;
    const Dl_serpath* const paths = storage.front().dls_serpath;
    for (unsigned index = 0; index < size.dls_cnt; ++index) {
        if (paths[index].dls_name[0] == '/')
            folders += QFile::decodeName(paths[index].dls_name);
    }
    // The loader knows this one only through its cache.
    return folders << QStringLiteral("/usr/local/lib");
}

} // namespace os
