#include "scriptapi/objects/filesystem/file_system.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/filesystem/file_content.h"
#include "scriptapi/objects/filesystem/file_stats.h"
#include "scriptapi/objects/filesystem/fs_constants.h"
#include "scriptapi/objects/method_call.h"

#include <os/regular_file.h>
#include <os/replace_file.h>
#include <os/shared_file.h>
#include <suite/access_manager.h>
#include <suite/com_object.h>
#include <zodar/api_service.h>
#include <zodar/member_table.h>

#include <QDir>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

enum class Member {
    Exists,
    Remove,
    Mkdir,
    ReadAsBinaryString,
    WriteAsBinaryString,
    ReadFileString,
    WriteFileString,
    WriteFile,
    AppendFile,
    ReadFile,
    ReadFileAsArrayBuffer,
    CopyFileSync,
    UnlinkSync,
    ExistsSync,
    MkdtempSync,
    Constants,
    MkdirSync,
    RmdirSync,
    Stat,
    ReaddirSync,
    Tmpdir,
    AbsoluteFilePath,
    AbsolutePath,
    IsWritable,
    ToNativeSeparators,
    StartAccess,
};

constexpr MemberKind kMethod = MemberKind::Method;
constexpr const char16_t* kWrongPath = u"\"Wrong path!\"";
constexpr ParamRow kPath{VT_BSTR, u"path"};

const MemberRow kMembers[] = {
    {u"Exists", kMethod, Member::Exists, VT_BOOL, {kPath}},
    {u"Remove", kMethod, Member::Remove, VT_BOOL, {kPath}},
    {u"Mkdir", kMethod, Member::Mkdir, VT_BOOL, {kPath}},
    {u"WriteFile", kMethod, Member::WriteFile, VT_BOOL, {kPath, {VT_VARIANT, u"data"}}},
    {u"AppendFile", kMethod, Member::AppendFile, VT_BOOL, {kPath, {VT_VARIANT, u"data"}}},
    {u"ReadFile", kMethod, Member::ReadFile, VT_BSTR, {kPath}},
    {u"ReadFileAsArrayBuffer", kMethod, Member::ReadFileAsArrayBuffer, VT_ARRAY, {kPath}},
    {u"readFileString", kMethod, Member::ReadFileString, VT_BSTR, {kPath}},
    {u"writeFileString", kMethod, Member::WriteFileString, VT_BOOL, {kPath, {VT_BSTR, u"data"}}},
    {u"readAsBinaryString", kMethod, Member::ReadAsBinaryString, VT_BSTR, {kPath}},
    {u"writeAsBinaryString", kMethod, Member::WriteAsBinaryString, VT_BOOL, {kPath, {VT_BSTR, u"data"}}},
    {u"copyFileSync", kMethod, Member::CopyFileSync, VT_BOOL, {{VT_BSTR, u"src"}, {VT_BSTR, u"dest"}}},
    {u"unlinkSync", kMethod, Member::UnlinkSync, VT_BOOL, {kPath}},
    {u"existsSync", kMethod, Member::ExistsSync, VT_BOOL, {kPath}},
    {u"mkdtempSync", kMethod, Member::MkdtempSync, VT_BSTR, {kPath}},
    {u"mkdirSync", kMethod, Member::MkdirSync, VT_BOOL, {kPath}},
    {u"rmdirSync", kMethod, Member::RmdirSync, VT_BOOL, {kPath}},
    {u"readdirSync", kMethod, Member::ReaddirSync, VT_ARRAY, {kPath}},
    {u"tmpdir", kMethod, Member::Tmpdir, VT_BSTR},
    {u"stat", kMethod, Member::Stat, {{VT_UNKNOWN, ScriptType::FSStats}}, {kPath}},
    {u"constants", MemberKind::ReadOnly, Member::Constants, {{VT_UNKNOWN, ScriptType::FSConstants}}},
    {u"absoluteFilePath", kMethod, Member::AbsoluteFilePath, VT_BSTR, {kPath}},
    {u"absolutePath", kMethod, Member::AbsolutePath, VT_BSTR, {kPath}},
    {u"isWritable", kMethod, Member::IsWritable, VT_BOOL, {kPath}},
    {u"toNativeSeparators", kMethod, Member::ToNativeSeparators, VT_BSTR, {kPath}},
    {u"StartAccess",
     kMethod,
     Member::StartAccess,
     VT_BOOL,
     {kPath,
      {VT_I4, u"accessType", ParamOption::Optional},
      {VT_BOOL, u"requestIfNoPermission", ParamOption::Optional},
      {VT_BOOL, u"showRequestFailedTip", ParamOption::Optional}}},
};

using FileUse = os::SharedFile::Use;

// What the members do to the files that their arguments name. A lock binds them as it binds Open, and a file
// that a macro holds open is not removed.
const struct
{
    Member member;
    int argument;
    FileUse use;
} kFileUses[] = {
    {Member::Remove, 0, FileUse::Remove},
    {Member::ReadAsBinaryString, 0, FileUse::Read},
    {Member::WriteAsBinaryString, 0, FileUse::Change},
    {Member::ReadFileString, 0, FileUse::Read},
    {Member::WriteFileString, 0, FileUse::Change},
    {Member::WriteFile, 0, FileUse::Change},
    {Member::AppendFile, 0, FileUse::Change},
    {Member::ReadFile, 0, FileUse::Read},
    {Member::ReadFileAsArrayBuffer, 0, FileUse::Read},
    {Member::CopyFileSync, 0, FileUse::Read},
    {Member::CopyFileSync, 1, FileUse::Remove},
    {Member::UnlinkSync, 0, FileUse::Remove},
};

bool isHeld(Member member, const KMethodCall& call)
{
    return std::ranges::any_of(kFileUses, [&](const auto& row) {
        return row.member == member && call.has(row.argument)
               && os::SharedFile::IsHeld(call.text(row.argument).toString(), row.use);
    });
}

// What the member answers for a file that it cannot open: false, or no result.
HRESULT refuseHeldFile(Member member, const KMethodCall& call)
{
    const auto declared = std::ranges::find(kMembers, static_cast<int>(member),
                                            [](const MemberRow& row) { return row.id.value; });
    if (declared->type && declared->type->type == VT_BOOL)
        return call.returnBool(false);
    if (member == Member::ReadFile)
        call.error = kWrongPath;
    return S_OK;
}

// The system would stop reading such a path early, and act on another file than the one named.
bool isCutShort(QStringView path)
{
    return path.contains(QChar::Null);
}

HRESULT readText(const KMethodCall& call, const QString& path, QString (*decode)(const QByteArray&))
{
    const std::optional<QByteArray> bytes = ReadFileContent(path);
    return bytes ? call.returnText(decode(*bytes)) : S_OK;
}

HRESULT writeText(const KMethodCall& call, const QString& path, QByteArray (*encode)(QStringView))
{
    const bool hasText = call.arguments.count > 1 && call.arguments[1].CanCoerceTo(VT_BSTR);
    return call.returnBool(hasText && WriteFileContent(path, encode(call.text(1)), QIODevice::Truncate));
}

HRESULT writeData(const KMethodCall& call, const QString& path, QIODevice::OpenModeFlag mode)
{
    const std::optional<QByteArray> bytes = call.has(1) ? DataToBytes(call.arguments[1]) : std::nullopt;
    return bytes ? call.returnBool(WriteFileContent(path, *bytes, mode)) : E_INVALIDARG;
}

HRESULT readUtf8(const KMethodCall& call, const QString& path)
{
    if (const std::optional<QByteArray> bytes = ReadFileContent(path))
        return call.returnText(QString::fromUtf8(bytes->constData()));
    call.error = kWrongPath;
    return S_OK;
}

HRESULT readBytes(const KMethodCall& call, const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFileContent(path);
    if (!bytes)
        return S_OK;
    UniqueSafeArray array = BytesToArray(*bytes);
    if (!array)
        return E_FAIL;
    call.result.SetArray(std::move(array));
    return S_OK;
}

// A file whose size may be untrue, read to its end. libuv would copy only as much of it as it tells, and give
// the copy the source's permissions, which for such files often allow no writing.
bool copyUntoldSize(const QString& source, const QByteArray& content, const QString& target, int flags)
{
    constexpr int kKnownFlags = UV_FS_COPYFILE_EXCL | UV_FS_COPYFILE_FICLONE | UV_FS_COPYFILE_FICLONE_FORCE;
    struct stat existing = {};
    // Such a file's content is not stored, so it cannot be cloned.
    if ((flags & ~kKnownFlags) != 0 || (flags & UV_FS_COPYFILE_FICLONE_FORCE) != 0
        || ((flags & UV_FS_COPYFILE_EXCL) != 0
            && lstat(QFile::encodeName(target).constData(), &existing) == 0))
        return false;
    struct stat status = {};
    if (stat(QFile::encodeName(source).constData(), &status) != 0)
        return false;
    // Whole or not at all; the permissions follow once the content is in place.
    os::FileReplacement copy(target);
    return copy.Write(content) && copy.Commit()
           && chmod(QFile::encodeName(target).constData(), status.st_mode & 07777) == 0;
}

// libuv would wait for a pipe's other end, and copy nothing of a device.
HRESULT copyFile(const KMethodCall& call, const QString& source)
{
    const QString target = call.text(1).toString();
    if (isCutShort(target))
        return E_INVALIDARG;
    if (!os::IsRegularFile(source) || (QFileInfo::exists(target) && !os::IsRegularFile(target)))
        return call.returnBool(false);

    const int flags = call.has(2) ? call.arguments[2].ToI4() : 0;
    // One that tells 0 may hold more, and one whose content is made when read may hold anything.
    const os::Descriptor opened = os::OpenRegularFile(source, O_RDONLY);
    const bool madeWhenRead = opened && os::IsMadeWhenRead(opened.get());
    if (madeWhenRead || QFileInfo(source).size() == 0) {
        const std::optional<QByteArray> content = ReadFileContent(source);
        if (!content)
            return call.returnBool(false);
        if (madeWhenRead || !content->isEmpty())
            return call.returnBool(copyUntoldSize(source, *content, target, flags));
    }
    return call.returnBool(
        KFsRequest().run(uv_fs_copyfile, source.toUtf8().constData(), target.toUtf8().constData(), flags));
}

HRESULT makeTemporaryFolder(const KMethodCall& call, const QByteArray& prefix)
{
    const QByteArray pattern = prefix + "XXXXXX";
    KFsRequest request;
    return request.run(uv_fs_mkdtemp, pattern.constData()) ? call.returnText(QString(request.path)) : S_OK;
}

// The second argument is an options object, which the engine follows with its names and values.
int folderMode(const JSApiArguments& arguments)
{
    constexpr int kDefault = 0777;
    for (int name = 2; name + 1 < arguments.count; name += 2) {
        if (arguments[name].ToStringView().compare(u"mode", Qt::CaseInsensitive) == 0)
            return arguments[name + 1].CanCoerceTo(VT_INT) ? arguments[name + 1].lVal : kDefault;
    }
    return kDefault;
}

HRESULT readStatus(const KMethodCall& call, const char* path)
{
    const ComPtr<KJSFSStatsData> stats = nubo::KComObjectNoLock<KJSFSStatsData>::Create();
    if (!stats->GetRequest()->run(uv_fs_stat, path))
        return S_OK;
    return call.returnObject(stats.get(), {KJSFSStatsData::GetProperties, ScriptType::FSStats});
}

HRESULT listFolder(const KMethodCall& call, const char* path)
{
    KFsRequest request;
    if (!request.run(uv_fs_scandir, path, 0)) {
        call.error = u"readdirSync failed";
        return S_OK;
    }

    UniqueSafeArray names(SafeArrayCreateVector(VT_VARIANT, 1, static_cast<std::uint32_t>(request.result)));
    auto name = SafeArrayElements<VARIANT>(names.get()).begin();
    // Up to UV_EOF in any case: libuv frees an entry only when it is asked for the next.
    for (uv_dirent_t entry; uv_fs_scandir_next(&request, &entry) == 0;) {
        if (names) {
            name->vt = VT_BSTR;
            name++->bstrVal = MakeBstr(QString(entry.name)).release();
        }
    }
    call.result.SetArray(std::move(names));
    return S_OK;
}

HRESULT temporaryFolder(const KMethodCall& call)
{
    char folder[PATH_MAX];
    std::size_t size = sizeof folder;
    return uv_os_tmpdir(folder, &size) == 0 ? call.returnText(QString(folder)) : S_OK;
}

HRESULT startAccess(const KMethodCall& call, const QString& path)
{
    if (call.arguments.count == 0)
        return S_FALSE;

    constexpr auto kWidest = static_cast<std::uint32_t>(nubo::AccessType::ReadWrite);
    const std::uint32_t type =
        call.has(1) ? std::min<std::uint32_t>(call.arguments[1].ToI4(), kWidest) : kWidest;
    const auto flag = [&call](int index) { return !call.has(index) || call.arguments[index].ToBool(); };
    nubo::IAccessManager* const manager = nubo::GetAccessManager();
    return call.returnBool(manager
                           && manager->StartAccess(Utf16(path), flag(2), nubo::AccessType(type), flag(3)));
}

} // namespace

void KJSFileSystem::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                  JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetInMainThread;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers, kMemberFlagLooseArguments);
}

HRESULT KJSFileSystem::GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                                       JSApiObject* resultType, KJSVariant&)
{
    if (Member(memberId) == Member::Constants) {
        result.SetObject(nullptr);
        if (resultType)
            *resultType = {KJSFSConstants::GetProperties, ScriptType::FSConstants};
    }
    return S_OK;
}

HRESULT KJSFileSystem::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void*,
                                           JSApiArguments& arguments, KJSVariant& result,
                                           JSApiObject* resultType, KJSVariant& error)
{
    const KMethodCall call{arguments, result, resultType, error};
    const QString path = call.text(0).toString();
    if (isCutShort(path))
        return E_INVALIDARG;
    const QByteArray encodedPath = path.toUtf8();
    const char* const nativePath = encodedPath.constData();
    if (isHeld(Member(memberId), call))
        return refuseHeldFile(Member(memberId), call);

    switch (Member(memberId)) {
    case Member::Exists:
        return call.returnBool(QFile::exists(path));
    case Member::Remove:
        return call.returnBool(!path.isEmpty() && QFile::remove(path));
    case Member::Mkdir:
        return call.returnBool(QDir::isAbsolutePath(path) && QDir().mkdir(path));
    case Member::ReadAsBinaryString:
        return readText(call, path, BytesToBinaryString);
    case Member::WriteAsBinaryString:
        return writeText(call, path, BinaryStringToBytes);
    case Member::ReadFileString:
        return readText(call, path, BytesToUtf16);
    case Member::WriteFileString:
        return writeText(call, path, Utf16ToBytes);
    case Member::WriteFile:
        return writeData(call, path, QIODevice::Truncate);
    case Member::AppendFile:
        return writeData(call, path, QIODevice::Append);
    case Member::ReadFile:
        return readUtf8(call, path);
    case Member::ReadFileAsArrayBuffer:
        return readBytes(call, path);
    case Member::CopyFileSync:
        return copyFile(call, path);
    case Member::UnlinkSync:
        return call.returnBool(KFsRequest().run(uv_fs_unlink, nativePath));
    case Member::ExistsSync:
        return call.returnBool(KFsRequest().run(uv_fs_stat, nativePath));
    case Member::MkdtempSync:
        return makeTemporaryFolder(call, encodedPath);
    case Member::MkdirSync:
        return call.returnBool(KFsRequest().run(uv_fs_mkdir, nativePath, folderMode(arguments)));
    case Member::RmdirSync:
        return call.returnBool(KFsRequest().run(uv_fs_rmdir, nativePath));
    case Member::Stat:
        return readStatus(call, nativePath);
    case Member::ReaddirSync:
        return listFolder(call, nativePath);
    case Member::Tmpdir:
        return temporaryFolder(call);
    case Member::AbsoluteFilePath:
        return call.returnText(QFileInfo(path).absoluteFilePath());
    case Member::AbsolutePath:
        return call.returnText(path.isEmpty() ? path : QFileInfo(path).absolutePath());
    case Member::IsWritable:
        return call.returnBool(QFileInfo(path).isWritable());
    case Member::ToNativeSeparators:
        return call.returnText(QDir::toNativeSeparators(path));
    case Member::StartAccess:
        return startAccess(call, path);
    case Member::Constants:
        break;
    }
    return S_OK;
}
