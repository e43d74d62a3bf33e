#pragma once

#include <zodar/script_object.h>

#include <QByteArray>

// A reply's body, as the ArrayBuffer that scripts get.
class KRequestBodyBuffer : public KJsArrayBufferBase
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IJsArrayBuffer>(this, iid, object);
    }

    std::uint32_t GetByteLength() override { return m_bytes.size(); }
    void* GetData() override { return m_bytes.data(); }

    // Not to be copied: the bytes would move at the next GetData().
    const QByteArray& bytes() const { return m_bytes; }

protected:
    explicit KRequestBodyBuffer(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

private:
    QByteArray m_bytes;
};
