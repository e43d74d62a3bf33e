#include "scriptapi/vba/open_files.h"

#include "scriptapi/core/argument_check.h"
#include "scriptapi/vba/file_statements.h"

namespace VbaFile {
namespace {

using Access = os::SharedFile::Access;
using Disposition = os::SharedFile::Disposition;

enum class OpenAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class OpenLock { Read = 1, Write = 2, ReadWrite = 3, Shared = 4 };

constexpr int kSlotCount = 511;

// Slot i is file number i + 1.
std::array<VbaOpenFile, kSlotCount> OpenFiles;

// The slot's index, or -1.
int ParseFileNumber(QStringView text)
{
    if (!text.startsWith(u'#'))
        return -1;
    int number = 0;
    for (const QChar digit : text.mid(1)) {
        number = number * 10 + (digit.unicode() - u'0');
        if (digit < u'0' || digit > u'9' || number > kSlotCount)
            return -1;
    }
    return number - 1;
}

bool HasArgument(const JSApiArguments& arguments, int index)
{
    return index < arguments.count && !IsMissingMarker(arguments[index]);
}

template <class Code>
std::optional<Code> codeAt(JSApiArguments& arguments, int index)
{
    return HasArgument(arguments, index) ? std::optional(Code{arguments[index].ToI4()}) : std::nullopt;
}

// Nothing when the mode does not allow what is asked for.
std::optional<Access> accessFor(VbaFileMode mode, std::optional<OpenAccess> asked)
{
    const bool writesOnly = mode == VbaFileMode::Output || mode == VbaFileMode::Append;
    const OpenAccess access = asked.value_or(writesOnly ? OpenAccess::Write : OpenAccess::Read);
    if ((mode == VbaFileMode::Input && access != OpenAccess::Read)
        || (mode == VbaFileMode::Output && access != OpenAccess::Write)
        || (mode == VbaFileMode::Append && access == OpenAccess::Read))
        return std::nullopt;
    return Access{.read = access != OpenAccess::Write,
                  .write = access == OpenAccess::Write || access == OpenAccess::ReadWrite};
}

Access sharedUnder(OpenLock lock)
{
    return {.read = lock != OpenLock::Read && lock != OpenLock::ReadWrite,
            .write = lock != OpenLock::Write && lock != OpenLock::ReadWrite};
}

Disposition dispositionFor(VbaFileMode mode)
{
    switch (mode) {
    case VbaFileMode::Input:
        return Disposition::Existing;
    case VbaFileMode::Output:
        return Disposition::Truncate;
    case VbaFileMode::Append:
        return Disposition::Append;
    default:
        return Disposition::Create;
    }
}

} // namespace

VbaOpenFile* FindSlot(KJSVariant& fileNumber)
{
    const int index = ParseFileNumber(fileNumber.ToStringView());
    return index < 0 ? nullptr : &OpenFiles[index];
}

VbaOpenFile* FindOpenFile(KJSVariant& fileNumber)
{
    VbaOpenFile* const file = FindSlot(fileNumber);
    return file && file->handle ? file : nullptr;
}

bool FreeFile(JSApiArguments& arguments, KJSVariant& result)
{
    constexpr int kFirstUpperSlot = 255;

    const bool upperRange = arguments.count > 0 && arguments[0].ToI4() != 0;
    for (int index = upperRange ? kFirstUpperSlot : 0; index < kSlotCount; ++index) {
        if (!OpenFiles[index].handle) {
            result.SetString(u'#' + QString::number(index + 1));
            return true;
        }
    }
    return false;
}

HRESULT Open(JSApiArguments& arguments, KJSVariant&)
{
    constexpr std::int32_t kRandomRecordLength = 126;
    constexpr std::int32_t kOtherRecordLength = 512;

    VbaOpenFile* const slot = FindSlot(arguments[1]);
    const VbaFileMode mode = codeAt<VbaFileMode>(arguments, 2).value_or(VbaFileMode::Random);
    const std::optional<Access> access = accessFor(mode, codeAt<OpenAccess>(arguments, 3));
    const Access shared = sharedUnder(codeAt<OpenLock>(arguments, 4).value_or(OpenLock::Shared));
    const std::int32_t recordLength =
        codeAt<std::int32_t>(arguments, 5)
            .value_or(mode == VbaFileMode::Random ? kRandomRecordLength : kOtherRecordLength);
    if (!slot || slot->handle || !access || recordLength < 1)
        return E_FAIL;

    const QString path = arguments[0].ToQString();
    auto handle = os::SharedFile::Open(path, *access, shared, dispositionFor(mode));
    if (!handle)
        return FailureFor(path);
    *slot = {.handle = std::move(handle), .mode = mode, .recordLength = recordLength};
    return S_OK;
}

bool Close(JSApiArguments& arguments, KJSVariant& result)
{
    if (arguments.count == 0)
        return Reset(arguments, result);
    for (KJSVariant& fileNumber : arguments) {
        VbaOpenFile* const slot = FindSlot(fileNumber);
        if (!slot)
            return false;
        *slot = {};
    }
    return true;
}

bool Reset(JSApiArguments&, KJSVariant&)
{
    OpenFiles = {};
    return true;
}

bool FileAttr(JSApiArguments& arguments, KJSVariant& result)
{
    constexpr int kAskForMode = 1;

    const VbaOpenFile* const slot = FindSlot(arguments[0]);
    if (!slot || arguments[1].ToI4() != kAskForMode)
        return false;
    result.SetUInt(static_cast<std::uint32_t>(slot->mode), VT_UI4);
    return true;
}

} // namespace VbaFile
