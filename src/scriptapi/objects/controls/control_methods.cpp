/*
 * Runs the methods of forms and controls. ExecuteFormMethod is the one way in: `call` picks a
 * branch by member, which checks and converts the script's arguments where there are some, passes
 * them to the control and gives back an HRESULT. That code then goes through RefuseFailure
 * together with the member's id and the caller's error variant. List and Selected both read and
 * write, and tell the two apart by the number of arguments. No state is kept here between calls.
 */
#include "scriptapi/objects/controls/control_methods.h"

#include "script/variant_array.h"
#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/object_types.h"
#include "scriptapi/objects/controls/member_access_error.h"

namespace {

// Show() reaches the form as Show(true, true) and Show(false) as Show(false, false). The second
// flag says that the script gave no choice; two or more arguments count as none given.
void show(IKZybControl& form, JSApiArguments& arguments)
{
    const bool modalIsGiven = arguments.count == 1;
    form.Show(!modalIsGiven || arguments[0].ToBool(), !modalIsGiven);
}

// A name that no control has gives a null object.
HRESULT findControl(IKZybControl& form, JSApiArguments& arguments, KJSVariant& result,
                    JSApiObject* resultType)
{
    if (arguments.count < 1)
        return E_INVALIDARG;
    const QString name = KJSVariant(arguments[0]).ToQString();
    IKZybControls* const controls = form.GetControls();
    // A form without a control collection gives a null object too, with success, just as an
    // unknown name does.
    IKZybControl* const found = controls ? controls->Find(Utf16(name)) : nullptr;
    result.SetObject(found);
    DescribeControl(found, resultType);
    return S_OK;
}

// What is not given stays as it is.
HRESULT move(IKZybControl& control, JSApiArguments& arguments)
{
    // With no argument, or more than four, nothing moves and the script sees success.
    if (arguments.count < 1 || arguments.count > 4)
        return S_OK;
    // A value left out is read back from the control and passed on. For a control at 10, 20 of
    // size 100 by 30, Move(50) becomes Move(50, 20, 100, 30).
    const auto given = [&](int index, ControlMember property) {
        return IsGiven(arguments, index) ? arguments[index].ToI4()
                                         : static_cast<int>(control.GetNumber(property));
    };
    return control.Move(given(0, ControlMember::Left), given(1, ControlMember::Top),
                        given(2, ControlMember::Width), given(3, ControlMember::Height));
}

HRESULT addItem(IKZybControl& control, KJSVariant& item, int index)
{
    return item.CanCoerceTo(VT_BSTR) ? control.AddItem(item.ToQString(), index) : E_INVALIDARG;
}

// One item, or an array of them. Those before an item that fails stay in the list.
HRESULT addItems(IKZybControl& control, JSApiArguments& arguments)
{
    // Must be known before the index is read: arguments[1] is touched only when it exists.
    const bool appends = arguments.count < 2;
    int index = appends ? IKZybControl::kAtEnd : arguments[1].ToI4();
    if (arguments.count < 1 || (!appends && index < 0))
        return E_INVALIDARG;

    KJSVariant& first = arguments[0];
    if (!IsArrayType(first.vt))
        return addItem(control, first, index);
    // Arrays of another element type or of more than one dimension are refused before an item is
    // added.
    if (first.vt != (VT_ARRAY | VT_VARIANT) || SafeArrayGetDim(first.parray) > 1)
        return E_INVALIDARG;

    std::vector<KJSVariant> items;
    SafeArrayToVariants(first, items);
    for (KJSVariant& item : items) {
        if (const HRESULT added = addItem(control, item, index); FAILED(added))
            return added;
        // Two items at index 3 go to 3 and 4, which keeps their order. When appending, the index
        // has to stay kAtEnd.
        if (!appends)
            ++index;
    }
    return S_OK;
}

// List(row, column) reads a cell, List(row, column, text) writes it.
HRESULT accessCell(IKZybControl& control, JSApiArguments& arguments, KJSVariant& result)
{
    // Missing parts default to 0: List() reads row 0, column 0, and List(2) reads row 2, column 0.
    const int row = arguments.count > 0 ? arguments[0].ToI4() : 0;
    const int column = IsGiven(arguments, 1) ? arguments[1].ToI4() : 0;
    if (arguments.count < 3)
        return control.GetListCell(row, column, result);
    return arguments.count == 3 ? control.SetListCell(row, column, arguments[2].ToQString()) : E_INVALIDARG;
}

// Selected(row) reads, Selected(row, value) writes.
HRESULT accessSelection(IKZybControl& control, JSApiArguments& arguments, KJSVariant& result)
{
    if (arguments.count < 1)
        return E_INVALIDARG;
    // A number other than 0 selects, so Selected(2, 5) selects row 2.
    if (arguments.count > 1)
        return control.SetSelected(arguments[0].ToI4(), arguments[1].ToI4() != 0);
    result.SetUInt(control.GetSelected(arguments[0].ToI4()), VT_UI4);
    return S_OK;
}

// Methods that have nothing to return leave `result` untouched. An id without a case here gives
// E_NOTIMPL, which ExecuteFormMethod treats like a failure of the control itself.
HRESULT call(IKZybControl& control, ControlMember id, JSApiArguments& arguments, KJSVariant& result,
             JSApiObject* resultType)
{
    switch (id) {
    case ControlMember::Show:
        show(control, arguments);
        return S_OK;
    case ControlMember::Hide:
        control.Hide();
        return S_OK;
    case ControlMember::Close:
        control.Close();
        return S_OK;
    case ControlMember::Controls:
        return findControl(control, arguments, result, resultType);
    case ControlMember::Move:
        return move(control, arguments);
    case ControlMember::ZOrder:
        return arguments.count == 1 ? control.ZOrder(arguments[0].ToI4()) : S_OK;
    case ControlMember::SetFocus:
        return control.SetFocus();
    case ControlMember::AddItem:
        return addItems(control, arguments);
    case ControlMember::RemoveItem:
        return arguments.count > 0 ? control.RemoveItem(arguments[0].ToI4()) : E_INVALIDARG;
    case ControlMember::Clear:
        return control.Clear();
    case ControlMember::DropDown:
        return control.DropDown();
    case ControlMember::List:
        return accessCell(control, arguments, result);
    case ControlMember::Selected:
        return accessSelection(control, arguments, result);
    default:
        return E_NOTIMPL;
    }
}

} // namespace

HRESULT ExecuteFormMethod(IKZybControl& control, ControlMember id, JSApiArguments& arguments,
                          KJSVariant& result, JSApiObject* resultType, KJSVariant& error)
{
    return RefuseFailure(call(control, id, arguments, result, resultType), id, error, MemberAccess::Call);
}
