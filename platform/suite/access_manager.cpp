#include <suite/access_manager.h>

#include <QFileInfo>

namespace nubo {
namespace {

struct FilePermissions final : IAccessManager
{
    bool StartAccess(const char16_t* path, bool, AccessType type, bool) override
    {
        const QFileInfo file(QStringView(path).toString());
        return (type == AccessType::Write || file.isReadable())
               && (type == AccessType::Read || file.isWritable());
    }
};

} // namespace

IAccessManager* GetAccessManager()
{
    static FilePermissions manager;
    return &manager;
}

} // namespace nubo
