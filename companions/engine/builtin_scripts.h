/*
 * Declares the store of script texts that a runtime keeps for its realms. The host fills it
 * through the privately inherited loader interface, runIn() runs the plain scripts, and onImport()
 * is the V8 callback that leads to the modules.
 */
#pragma once

#include "v8_support.h"

#include <zodar/engine.h>

#include <map>

class Realm;

// The scripts that the root gives the engine. It is asked for them once, when the first script is to run.
class BuiltinScripts final : private IV8ScriptLoader
{
public:
    // Their names begin with it.
    static constexpr QStringView kScheme = u"qeljs:";

    void runIn(Realm& realm);

    static v8::MaybeLocal<v8::Promise> onImport(v8::Local<v8::Context> context, v8::Local<v8::Data>,
                                                v8::Local<v8::Value>, v8::Local<v8::String> specifier,
                                                v8::Local<v8::FixedArray>);

private:
    // Holds text rather than a compiled script, because each realm compiles its own.
    struct Script
    {
        QString text;
        int line;
        int column;
    };

    void RunScript(const char16_t* text, int line, int column) override;
    void RegisterModule(const char16_t* text, const char16_t* specifier, int line, int column) override;

    static v8::MaybeLocal<v8::Module> onResolve(v8::Local<v8::Context> context,
                                                v8::Local<v8::String> specifier, v8::Local<v8::FixedArray>,
                                                v8::Local<v8::Module>);
    // Const, as what it compiles is stored in the realm and not here.
    v8::Local<v8::Module> moduleFor(Realm& realm, v8::Local<v8::String> specifier) const;
    v8::Local<v8::Promise> importModule(Realm& realm, v8::Local<v8::String> specifier) const;

    bool m_loaded = false;
    std::vector<Script> m_scripts;
    // By the specifier that an import has to name.
    std::map<QString, Script> m_modules;
};
