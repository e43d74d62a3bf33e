/*
 * Carries ArrayBuffers between scripts and native code without losing their identity. Going out, a
 * ScriptBuffer pins the ArrayBuffer and shares its backing store; coming back, the pin yields that
 * same ArrayBuffer. A foreign buffer is copied into a new ArrayBuffer, whose ScriptBuffer becomes
 * the foreign buffer's holder.
 */
#include "script_buffer.h"

#include "realm.h"

#include <suite/com_object.h>

#include <cstring>

namespace {

class ScriptBuffer : public KJsArrayBufferBase
{
public:
    // By which the engine knows its own buffers again.
    static constexpr IID kIid{"4C8E2B71-D905-4E3A-A7F2-16B0D3C98E54"};

    ScriptBuffer(Realm& realm, v8::Local<v8::ArrayBuffer> buffer)
        : m_pin(realm, buffer), m_bytes(buffer->GetBackingStore())
    {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IJsArrayBuffer, ScriptBuffer>(this, iid, object);
    }

    // The cast loses nothing for buffers from storeBuffer, which refuses lengths beyond 32 bits.
    std::uint32_t GetByteLength() override { return static_cast<std::uint32_t>(m_bytes->ByteLength()); }
    void* GetData() override { return m_bytes->Data(); }

    // Undefined in any realm but its own.
    v8::Local<v8::Value> valueIn(Realm& realm) const { return Pin::find(realm, m_pin.handle()); }

private:
    Pin m_pin;
    std::shared_ptr<v8::BackingStore> m_bytes;
};

} // namespace

ComPtr<IJsArrayBuffer> BufferToNative(Realm& realm, v8::Local<v8::ArrayBuffer> buffer)
{
    return nubo::KComObject<ScriptBuffer>::Create(realm, buffer);
}

v8::Local<v8::Value> BufferToScript(Realm& realm, IJsArrayBuffer& buffer)
{
    for (IUnknown* const candidate : {static_cast<IUnknown*>(&buffer), buffer.GetHolder()}) {
        const ComPtr<ScriptBuffer> own = Query<ScriptBuffer>(candidate);
        if (own && !own->valueIn(realm)->IsUndefined())
            return own->valueIn(realm);
    }
    // V8 would release shared bytes on a thread of its own, and at a time of its own.
    const v8::Local<v8::ArrayBuffer> copy = CopyToBuffer(realm, buffer.GetData(), buffer.GetByteLength());
    // A later call in this realm finds the copy through the holder. In another realm the pin gives
    // undefined, so that call copies again and sets a new holder.
    buffer.SetHolder(BufferToNative(realm, copy).get());
    return copy;
}

v8::Local<v8::ArrayBuffer> CopyToBuffer(Realm& realm, const void* bytes, std::size_t size)
{
    const v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(realm.isolate(), size);
    // An empty buffer may have a null data pointer, which memcpy must not get even for zero bytes.
    if (size > 0)
        std::memcpy(buffer->GetBackingStore()->Data(), bytes, size);
    return buffer;
}
