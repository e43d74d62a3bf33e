#pragma once

// How a native object calls back into its script, and how bytes pass between the two.

#include <com/com_ptr.h>
#include <com/variant.h>

struct IV8Project;

// The script's side of a native object. The engine owns it.
struct IJSDispatch
{
    // Calls the function that the script has put into the property `name`; S_FALSE when there is none. An
    // exception is reported to the project and makes the call fail; none leaves it. `result` may be null.
    virtual HRESULT Invoke(const char16_t* name, VARIANT* arguments, int count, VARIANT* result) = 0;
    // With false, the object lives on even if the script forgets it, and counts as a pending request.
    virtual void SetWeak(bool weak) = 0;

protected:
    ~IJSDispatch() = default;
};

// Offered by a native object that calls back.
struct IKJSDispatchHolder : IUnknown
{
    static constexpr IID kIid{"B47C6589-5165-4FA8-8697-3F6A48C3595E"};

    // The engine calls it when a script gets the object, and with two nulls when the script's side goes.
    virtual HRESULT SetDispatch(IV8Project* project, IJSDispatch* dispatch) = 0;
    virtual ~IKJSDispatchHolder() = default;
};

// The bytes of an ArrayBuffer.
struct IJsArrayBuffer : IUnknown
{
    static constexpr IID kIid{"D4C5D7C2-16A4-11F0-A7BC-0BAD9064E638"};

    // The buffer keeps one object for the engine, with a reference. GetHolder() lends it.
    virtual bool SetHolder(IUnknown* holder) = 0;
    virtual HRESULT ReleaseHolder() = 0;
    virtual IUnknown* GetHolder() = 0;
    virtual bool HasHolder() = 0;
    virtual std::uint32_t GetByteLength() = 0;
    virtual void* GetData() = 0;
    virtual ~IJsArrayBuffer() = default;
};

// What every IJsArrayBuffer does with the object it keeps; the bytes are the implementer's.
class KJsArrayBufferBase : public IJsArrayBuffer
{
public:
    bool SetHolder(IUnknown* holder) override
    {
        m_holder = holder;
        return true;
    }

    HRESULT ReleaseHolder() override
    {
        m_holder.reset();
        return S_OK;
    }

    IUnknown* GetHolder() override { return m_holder.get(); }
    bool HasHolder() override { return static_cast<bool>(m_holder); }

private:
    ComPtr<IUnknown> m_holder;
};
