#pragma once

#include <com/com_ptr.h>
#include <zodar/script_object.h>

#include <QByteArray>

// A reply's body, as the ArrayBuffer that scripts get.
class KRequestBodyBuffer : public IJsArrayBuffer
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IJsArrayBuffer>(this, iid, object);
    }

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
    std::uint32_t GetByteLength() override { return m_bytes.size(); }
    void* GetData() override { return m_bytes.data(); }

    // Not to be copied: the bytes would move at the next GetData().
    const QByteArray& bytes() const { return m_bytes; }

protected:
    explicit KRequestBodyBuffer(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

private:
    QByteArray m_bytes;
    ComPtr<IUnknown> m_holder;
};
