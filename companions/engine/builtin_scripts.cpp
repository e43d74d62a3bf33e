/*
 * Keeps the scripts and modules that the host supplies, runs the scripts in a realm on request and
 * serves import() from the modules. The host hands them over through RunScript and RegisterModule
 * in answer to the load command, which the first runIn() sends. Texts are shared by all realms,
 * but compiled modules live in realm.modules, so each realm has its own module state. Both
 * import() and import statements end in moduleFor(), which matches a specifier exactly as written,
 * without regard to the importing module.
 */
#include "builtin_scripts.h"

#include "realm.h"
#include "values.h"

namespace {

// V8 adds the line and column to the positions it reports, the column on the first line only.
// isModule has to fit the use: V8 refuses a module origin in Script::Compile, and any other in
// CompileModule.
v8::ScriptOrigin originOf(v8::Isolate* isolate, QStringView name, int line, int column, bool isModule)
{
    constexpr int kNoScriptId = -1;
    return {isolate, ToV8(isolate, name), line, column, false, kNoScriptId, {}, false, false, isModule};
}

void returnData(const v8::FunctionCallbackInfo<v8::Value>& call)
{
    call.GetReturnValue().Set(call.Data());
}

} // namespace

void BuiltinScripts::RunScript(const char16_t* text, int line, int column)
{
    m_scripts.push_back({QStringView(text).toString(), line, column});
}

void BuiltinScripts::RegisterModule(const char16_t* text, const char16_t* specifier, int line, int column)
{
    // A second registration of a specifier replaces the first.
    m_modules[QStringView(specifier).toString()] = {QStringView(text).toString(), line, column};
}

void BuiltinScripts::runIn(Realm& realm)
{
    // The flag is set before the command is sent, so a call that comes in during loading does not
    // ask again.
    if (!std::exchange(m_loaded, true)) {
        const HostCommand command{HostCommandId::LoadBuiltinScripts, this};
        realm.runtime().ide().ExecuteCommand(&command);
    }

    v8::Isolate* const isolate = realm.isolate();
    for (const Script& script : m_scripts) {
        v8::ScriptOrigin origin = originOf(isolate, kScheme, script.line, script.column, false);
        const auto compiled =
            Check(v8::Script::Compile(realm.context(), ToV8(isolate, script.text), &origin));
        Check(compiled->Run(realm.context()));
    }
}

// V8 would throw an exception from here where import() is called, so a failure becomes the rejection of the
// promise that import() answers. Only a stop goes on as it is.
v8::MaybeLocal<v8::Promise> BuiltinScripts::onImport(v8::Local<v8::Context> context, v8::Local<v8::Data>,
                                                     v8::Local<v8::Value>, v8::Local<v8::String> specifier,
                                                     v8::Local<v8::FixedArray>)
{
    v8::Isolate* const isolate = context->GetIsolate();
    v8::MaybeLocal<v8::Promise> imported;
    v8::Local<v8::Value> failure;
    {
        // The block ends the TryCatch before the resolver is made, so that the caught exception is
        // no longer pending by then.
        const v8::TryCatch caught(isolate);
        Realm::callback(isolate, [&](Realm& realm) {
            imported = realm.runtime().builtins().importModule(realm, specifier);
        });
        if (!caught.HasCaught())
            return imported;
        if (!caught.CanContinue())
            return {};
        failure = caught.Exception();
    }

    v8::Local<v8::Promise::Resolver> rejected;
    if (!v8::Promise::Resolver::New(context).ToLocal(&rejected)
        || rejected->Reject(context, failure).IsNothing())
        return {};
    return rejected->GetPromise();
}

v8::MaybeLocal<v8::Module> BuiltinScripts::onResolve(v8::Local<v8::Context> context,
                                                     v8::Local<v8::String> specifier,
                                                     v8::Local<v8::FixedArray>, v8::Local<v8::Module>)
{
    // Stays empty if moduleFor() fails, which makes V8 give up the instantiation that asked for
    // the module.
    v8::MaybeLocal<v8::Module> module;
    Realm::callback(context->GetIsolate(),
                    [&](Realm& realm) { module = realm.runtime().builtins().moduleFor(realm, specifier); });
    return module;
}

v8::Local<v8::Module> BuiltinScripts::moduleFor(Realm& realm, v8::Local<v8::String> specifier) const
{
    v8::Isolate* const isolate = realm.isolate();
    const QString name = FromV8(isolate, specifier);
    if (const auto known = realm.modules.find(name); known != realm.modules.end())
        return known->second.Get(isolate);

    const auto found = m_modules.find(name);
    if (found == m_modules.end())
        FailWith(realm, ScriptError::UnresolvedModule, Utf16(name));
    const Script& script = found->second;
    v8::ScriptCompiler::Source source(ToV8(isolate, script.text),
                                      originOf(isolate, name, script.line, script.column, true));
    const v8::Local<v8::Module> module = Check(v8::ScriptCompiler::CompileModule(isolate, &source));
    // Kept before it is instantiated, so that modules importing each other end: if a imports b and
    // b imports a, the second request for a finds this entry. A text that does not compile is not
    // kept.
    realm.modules.try_emplace(name, isolate, module);
    return module;
}

v8::Local<v8::Promise> BuiltinScripts::importModule(Realm& realm, v8::Local<v8::String> specifier) const
{
    const v8::Local<v8::Context> context = realm.context();
    const v8::Local<v8::Module> module = moduleFor(realm, specifier);
    // An earlier import may have instantiated the module already. Evaluating it again does not run
    // its body twice.
    if (module->GetStatus() == v8::Module::kUninstantiated)
        Check(module->InstantiateModule(context, onResolve));
    const auto evaluated = Check(module->Evaluate(context)).As<v8::Promise>();
    const auto giveExports = Check(v8::Function::New(context, returnData, module->GetModuleNamespace()));
    // The evaluation's promise is fulfilled with undefined, while import() has to give the
    // exports, so a function that ignores its argument and returns the namespace is chained on. A
    // rejection passes through unchanged.
    return Check(evaluated->Then(context, giveExports));
}
