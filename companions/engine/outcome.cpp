/*
 * Lets native code follow the result of a script and read it as text. WatchOutcome() pins the
 * value in its realm and wraps it in an Outcome, which looks at the promise whenever it is asked.
 * DisplayText() makes the text and can run script code, so it must be called inside Realm::run()
 * or a callback.
 */
#include "outcome.h"

#include "values.h"

#include <suite/com_object.h>

#include <QRandomGenerator>

namespace {

// Holds its realm only weakly, through the pin, so watching a result does not keep a closed
// project's realm alive.
class Outcome : public IV8Outcome
{
public:
    Outcome(Realm& realm, v8::Local<v8::Value> result) : m_result(realm, result) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IV8Outcome>(this, iid, object);
    }

    OutcomeState GetState() override
    {
        const std::shared_ptr<Realm> realm = m_result.realm();
        // Any state but Pending is final and is not worked out again. A result seen as fulfilled
        // stays so after the realm has gone, while one still pending then becomes Abandoned.
        if (m_state == OutcomeState::Pending)
            m_state = realm && realm->project() ? stateIn(*realm) : OutcomeState::Abandoned;
        return m_state;
    }

    // Null unless fulfilled, and also for undefined, a realm that is gone or closed, or a
    // conversion that throws; run() reports the exception. The caller owns the string.
    BSTR GetText() override
    {
        const std::shared_ptr<Realm> realm = m_result.realm();
        if (GetState() != OutcomeState::Fulfilled || !realm)
            return nullptr;

        UniqueBstr text;
        realm->run(nullptr, [&] {
            v8::Local<v8::Value> value = Pin::find(*realm, m_result.handle());
            // Result() may be called only on a settled promise, which the state check above
            // ensures.
            if (value->IsPromise())
                value = value.As<v8::Promise>()->Result();
            if (!value->IsUndefined())
                text = MakeBstr(DisplayText(*realm, value));
        });
        return text.release();
    }

private:
    OutcomeState stateIn(Realm& realm) const
    {
        const IsolateScope scope(realm.isolate());
        const v8::Local<v8::Value> value = Pin::find(realm, m_result.handle());
        // A value that is no promise counts as fulfilled at once.
        switch (value->IsPromise() ? value.As<v8::Promise>()->State() : v8::Promise::kFulfilled) {
        case v8::Promise::kFulfilled:
            return OutcomeState::Fulfilled;
        case v8::Promise::kRejected:
            return OutcomeState::Rejected;
        default:
            return OutcomeState::Pending;
        }
    }

    Pin m_result;
    OutcomeState m_state = OutcomeState::Pending;
};

// Either way to a text may throw: for a cycle, or for an object without a prototype. JSON has no BigInt, so
// each stands in as a text that begins with a mark that no script knows, and becomes its digits again after.
constexpr QStringView kDescribeObject = uR"((object, mark) => {
    const attempt = convert => { try { return convert(); } catch {} };
    const text = attempt(() => String(object));
    if (text !== undefined && text !== "[object Object]" && !Array.isArray(object))
        return text;
    const replacer = (key, value) => typeof value === "bigint" ? mark + value : value;
    const json = attempt(() => JSON.stringify(object, replacer));
    if (json === undefined)
        return text ?? "[object Object]";
    return json.split(`"${mark}`).map((part, index) => index ? part.replace('"', "") : part).join("");
})";

} // namespace

QString DisplayText(Realm& realm, v8::Local<v8::Value> value)
{
    // Chosen once per process. With mark M, {a: 10n} becomes {"a":"M10"}; splitting at "M with its
    // opening quote leaves {"a": and 10"}, and dropping the first quote of the second part gives
    // {"a":10}.
    static const QString kMark =
        "zodar_bigint_" + QString::number(QRandomGenerator::system()->generate64(), 36) + u'_';

    const v8::Local<v8::Context> context = realm.context();
    if (value->IsObject()) {
        const auto describe = Check(v8::Script::Compile(context, ToV8(realm.isolate(), kDescribeObject)));
        v8::Local<v8::Value> arguments[] = {value, ToV8(realm.isolate(), kMark)};
        value = Check(Check(describe->Run(context))
                          .As<v8::Function>()
                          ->Call(context, v8::Undefined(realm.isolate()), 2, arguments));
    }
    // Unlike ToString(), this also accepts a Symbol.
    return FromV8(realm.isolate(), Check(value->ToDetailString(context)));
}

// Null when the project is closed, since run() then skips its body, or when the conversion throws.
ComPtr<IV8Outcome> WatchOutcome(Realm& realm, const VARIANT& result)
{
    ComPtr<IV8Outcome> outcome;
    realm.run(nullptr, [&] {
        outcome = nubo::KComObject<Outcome>::Create(realm, ToScript(realm, result));
        // Records a result that is settled already, so that it does not turn into Abandoned if the
        // project closes before anyone asks.
        outcome->GetState();
    });
    return outcome;
}
