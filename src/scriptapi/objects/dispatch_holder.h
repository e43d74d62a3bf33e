#pragma once

#include <zodar/core_interfaces.h>
#include <zodar/script_object.h>

#include <span>

struct IKJSIDE;
struct IKJSProject;

// The base of a native object that calls back into its script object. It counts neither that object nor the
// project, and forgets both when either goes.
class KJSDispatchHolder : public IKJSDispatchHolder, private IKCoreNotifyFilter
{
public:
    ~KJSDispatchHolder() override;

    HRESULT SetDispatch(IV8Project* engineProject, IJSDispatch* dispatch) override;
    // Without an IDE no project is found, and so no script is ever called.
    void SetHost(IKJSIDE* ide) { m_ide = ide; }

protected:
    virtual void OnScriptGone(bool projectClosed) = 0;

    IKJSIDE* ide() const { return m_ide; }
    // Null unless there is a script object.
    IKJSProject* project() const { return m_project; }

    // Calls a function of the script object, as a run of the project.
    HRESULT callScript(const char16_t* name, std::span<VARIANT> arguments, VARIANT* result);
    // A held script object lives on when the script forgets it.
    void holdScriptObject(bool held);

private:
    bool OnNotify(zutNotify* notify) override;
    void forgetScript();

    IJSDispatch* m_dispatch = nullptr;
    IKJSProject* m_project = nullptr;
    IKJSIDE* m_ide = nullptr;
};
