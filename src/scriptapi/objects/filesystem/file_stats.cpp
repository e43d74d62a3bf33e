#include "scriptapi/objects/filesystem/file_stats.h"

#include "scriptapi/objects/method_call.h"

#include <zodar/script_members.h>

#include <ratio>
#include <sys/stat.h>
#include <utility>

namespace {

template <class Value>
struct Row
{
    const char16_t* name;
    Value value;
};

// Member ids count through these four tables in turn.
constexpr Row<std::uint64_t uv_stat_t::*> kNumbers[] = {
    {u"dev", &uv_stat_t::st_dev},       {u"ino", &uv_stat_t::st_ino},   {u"mode", &uv_stat_t::st_mode},
    {u"nlink", &uv_stat_t::st_nlink},   {u"uid", &uv_stat_t::st_uid},   {u"gid", &uv_stat_t::st_gid},
    {u"rdev", &uv_stat_t::st_rdev},     {u"size", &uv_stat_t::st_size}, {u"blksize", &uv_stat_t::st_blksize},
    {u"blocks", &uv_stat_t::st_blocks},
};
constexpr Row<uv_timespec_t uv_stat_t::*> kMilliseconds[] = {
    {u"atimeMs", &uv_stat_t::st_atim},
    {u"mtimeMs", &uv_stat_t::st_mtim},
    {u"ctimeMs", &uv_stat_t::st_ctim},
    {u"birthtimeMs", &uv_stat_t::st_birthtim},
};
constexpr Row<uv_timespec_t uv_stat_t::*> kSeconds[] = {
    {u"atime", &uv_stat_t::st_atim},
    {u"mtime", &uv_stat_t::st_mtim},
    {u"ctime", &uv_stat_t::st_ctim},
    {u"birthtime", &uv_stat_t::st_birthtim},
};
constexpr Row<mode_t> kFileTypes[] = {
    {u"isBlockDevice", S_IFBLK},  {u"isCharacterDevice", S_IFCHR},
    {u"isDirectory", S_IFDIR},    {u"isFIFO", S_IFIFO},
    {u"isFile", S_IFREG},         {u"isSocket", S_IFSOCK},
    {u"isSymbolicLink", S_IFLNK},
};

constexpr int kFirstNumber = 0;
constexpr int kFirstMilliseconds = kFirstNumber + std::size(kNumbers);
constexpr int kFirstSeconds = kFirstMilliseconds + std::size(kMilliseconds);
constexpr int kFirstFileType = kFirstSeconds + std::size(kSeconds);

template <class Value, int kCount>
void declare(IJSPropertyList& members, const Row<Value> (&rows)[kCount], int id, MemberKind kind,
             VARTYPE type)
{
    for (const Row<Value>& row : rows) {
        if (IJSPropertyInfo* const info =
                members.AddProperty(row.name, kind, id++, kMemberFlagLooseArguments))
            info->SetType(type);
    }
}

// Null when the member is not one of the table's.
template <class Value, int kCount>
const Value* valueOf(int memberId, const Row<Value> (&rows)[kCount], int firstId)
{
    return memberId >= firstId && memberId < firstId + kCount ? &rows[memberId - firstId].value : nullptr;
}

const uv_stat_t& statusOf(void* object)
{
    return ObjectAs<IJSFSStatsData>(object).GetRequest()->statbuf;
}

template <class Integer>
void setNumber(KJSVariant& result, Integer number)
{
    if (std::in_range<std::int32_t>(number))
        result.SetI4(static_cast<std::int32_t>(number));
    else
        result.SetDouble(static_cast<double>(number));
}

double wholeMilliseconds(const uv_timespec_t& time)
{
    const long fraction = time.tv_nsec / (std::nano::den / std::milli::den);
    return static_cast<double>(time.tv_sec) * std::milli::den + static_cast<double>(fraction);
}

} // namespace

void KJSFSStatsData::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                   JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetInMainThread;
    setter = nullptr;
    method = ExecuteInMainThread;
    if (!members)
        return;
    declare(*members, kNumbers, kFirstNumber, MemberKind::ReadOnly, VT_I4);
    declare(*members, kMilliseconds, kFirstMilliseconds, MemberKind::ReadOnly, VT_R8);
    declare(*members, kSeconds, kFirstSeconds, MemberKind::ReadOnly, VT_I4);
    declare(*members, kFileTypes, kFirstFileType, MemberKind::Method, VT_BOOL);
}

HRESULT KJSFSStatsData::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IJSFSStatsData>(this, iid, object);
}

HRESULT KJSFSStatsData::GetInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                        KJSVariant& result, JSApiObject*, KJSVariant&)
{
    const uv_stat_t& status = statusOf(object);
    if (const auto* const number = valueOf(memberId, kNumbers, kFirstNumber))
        setNumber(result, status.**number);
    else if (const auto* const exactTime = valueOf(memberId, kMilliseconds, kFirstMilliseconds))
        result.SetDouble(wholeMilliseconds(status.**exactTime));
    else if (const auto* const time = valueOf(memberId, kSeconds, kFirstSeconds))
        setNumber(result, (status.**time).tv_sec);
    return S_FALSE;
}

HRESULT KJSFSStatsData::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                            JSApiArguments&, KJSVariant& result, JSApiObject*, KJSVariant&)
{
    if (const mode_t* const fileType = valueOf(memberId, kFileTypes, kFirstFileType))
        result.SetBool((statusOf(object).st_mode & S_IFMT) == *fileType);
    return S_FALSE;
}
