/*
 * Two constant tables tell callers which script types the library has: one maps a type id to the
 * callback that describes the type and to its name, the other lists what a script can construct.
 * FindOwnType searches the first table by id, and DescribeOwnType builds on it to fill the record
 * that goes along with an object. OwnConstructors hands out the second table as it stands. Both
 * tables are constant data, so the lookups share no changing state and need no set-up call.
 */
#include "scriptapi/core/type_table.h"

#include "scriptapi/objects/controls/control_type.h"
#include "scriptapi/objects/ffi/ffi_closure.h"
#include "scriptapi/objects/ffi/ffi_function.h"
#include "scriptapi/objects/ffi/ffi_global.h"
#include "scriptapi/objects/ffi/ffi_library.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"
#include "scriptapi/objects/filesystem/file_stats.h"
#include "scriptapi/objects/filesystem/file_system.h"
#include "scriptapi/objects/filesystem/fs_constants.h"
#include "scriptapi/objects/http/xml_http_request.h"
#include "scriptapi/objects/platform.h"
#include "scriptapi/vba/enumerations.h"

#include <zodar/debug_console.h>
#include <zodar/dialog_objects.h>

namespace {

// Keeps the id outside the info, because FindOwnType hands out a pointer to the info alone.
struct TypeRow
{
    int typeId;
    JSTypeInfo info;
};

// An id should have one row here: the search stops at the first match, so a second row with the
// same id would not be found. The order of the rows has no other effect on a lookup.
constexpr TypeRow kTypes[] = {
    {ScriptType::Debug, {KZybDebug::GetProperties, u"Debug"}},
    {ScriptType::Console, {KZybConsole::GetProperties, u"Console"}},
    {ScriptType::FileSystem, {KJSFileSystem::GetProperties, u"FileSystem"}},
    {ScriptType::FSStats, {KJSFSStatsData::GetProperties, u"JSFSStats"}},
    {ScriptType::FSConstants, {KJSFSConstants::GetProperties, u"FSContants"}},
    {ScriptType::Ffi, {KFfi::GetProperties, u"FFI"}},
    {ScriptType::FfiLibrary, {KFfiLibrary::GetProperties, u"FfiLibrary"}},
    {ScriptType::FfiFunction, {KFfiFunction::GetProperties, u"FfiFunction"}},
    {ScriptType::FfiClosure, {KFfiClosure::GetProperties, u"FfiClosure"}},
    {ScriptType::FfiPointer, {KFfiPointer::GetProperties, u"FfiPointer"}},
    {ScriptType::Platform, {KJSPlatform::GetProperties, u"Platform"}},
    {ScriptType::Dialog, {KZybDialog::GetProperties, u"Dialog"}},
    {ScriptType::PushButton, {KZybPushButton::GetProperties, u"PushButton"}},
    {ScriptType::Label, {KZybLabel::GetProperties, u"Label"}},
    {ScriptType::TextEdit, {KZybTextEdit::GetProperties, u"TextEdit"}},
    {ScriptType::ComboBox, {KZybComboBox::GetProperties, u"ComboBox"}},
    {ScriptType::ListBox, {KZybListBox::GetProperties, u"ListBox"}},
    {ScriptType::CheckBox, {KZybCheckBox::GetProperties, u"CheckBox"}},
    {ScriptType::OptionButton, {KZybOptionButton::GetProperties, u"OptionButton"}},
    {ScriptType::ToggleButton, {KZybToggleButton::GetProperties, u"ToggleButton"}},
    {ScriptType::ScrollBar, {KZybScrollBar::GetProperties, u"ScrollBar"}},
    {ScriptType::SpinBox, {KZybSpinBox::GetProperties, u"SpinBox"}},
    {ScriptType::Frame, {KZybFrame::GetProperties, u"Frame"}},
    {ScriptType::Page, {KZybPage::GetProperties, u"Page"}},
    {ScriptType::MultiPage, {KZybMultiPage::GetProperties, u"MultiPage"}},
    {ScriptType::HLayout, {KZybHLayout::GetProperties, u"HLayout"}},
    {ScriptType::VLayout, {KZybVLayout::GetProperties, u"VLayout"}},
    {ScriptType::HSpacer, {KZybHSpacer::GetProperties, u"HSpacer"}},
    {ScriptType::VSpacer, {KZybHSpacer::GetProperties, u"VSpacer"}},
    {ScriptType::Font, {KZybFont::GetProperties, u"Font"}},
    {ScriptType::RefEdit, {KZybRefEdit::GetProperties, u"RefEdit"}},
    {ScriptType::MsgBoxStyle, {JSMsgBoxStyle::GetProperties, u"JSMsgBoxStyle"}},
    {ScriptType::MsgBoxResult, {JSMsgBoxResult::GetProperties, u"JSMsgBoxResult"}},
    {ScriptType::AppWinStyle, {JSAppWinStyle::GetProperties, u"JSAppWinStyle"}},
    {ScriptType::FileAttribute, {JSFileAttribute::GetProperties, u"JSFileAttribute"}},
    {ScriptType::OpenMode, {JSOpenMode::GetProperties, u"JSOpenMode"}},
    {ScriptType::OpenAccess, {JSOpenAccess::GetProperties, u"JSOpenAccess"}},
    {ScriptType::OpenLock, {JSOpenLock::GetProperties, u"JSOpenLock"}},
};

// XMLHttpRequest has its row here and none in kTypes, so FindOwnType gives null for its id, and
// DescribeOwnType false.
constexpr JSConstructor kConstructors[] = {
    {KXMLHttpRequest::CreateInstance, KXMLHttpRequest::GetProperties, ScriptType::XMLHttpRequest,
     u"XMLHttpRequest"},
};

} // namespace

// The result points into the constant table: it stays valid for the whole run, and the caller must
// not free it.
const JSTypeInfo* FindOwnType(int typeId)
{
    const TypeRow* const row = std::ranges::find(kTypes, typeId, &TypeRow::typeId);
    return row == std::end(kTypes) ? nullptr : &row->info;
}

// The answer depends on the id alone. With a null `type` the call is a plain test for a known id;
// for an unknown id the record keeps what it held.
bool DescribeOwnType(int typeId, JSApiObject* type)
{
    const JSTypeInfo* const info = FindOwnType(typeId);
    if (info && type)
        *type = {info->getProperties, typeId};
    return info != nullptr;
}

// The span views the table itself, so it stays valid for the whole run, and its length follows the
// rows.
std::span<const JSConstructor> OwnConstructors()
{
    return kConstructors;
}
