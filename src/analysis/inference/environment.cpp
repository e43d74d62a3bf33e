/*
 * Keeps the builtin objects and the global scope in one instance for the whole process, and makes
 * them on first request. Objects are found by id, the global scope is filled from the definition
 * files.
 */
#include "analysis/inference/environment.h"

#include "analysis/inference/type_def_reader.h"

namespace KJSLint {
namespace {

// From BuiltinId::Object on.
const QStringList& builtinTypes()
{
    // The order must follow the ids in BuiltinId, as each id is the index here plus one.
    static const QStringList names = {"Object", "Array",  "Function", "RegExp",
                                      "String", "Number", "Boolean",  "Symbol"};
    return names;
}

bool isBuiltin(ObjectId id)
{
    return id != BuiltinId::None && id < BuiltinId::FirstFree;
}

} // namespace

KJSEnvironment* KJSEnvironment::Instance()
{
    static KJSEnvironment environment;
    return &environment;
}

ObjectId KJSEnvironment::BuiltinPrototypeId(const QString& typeName)
{
    // "Array" at index 1 gives 2; an unknown name gives -1 + 1 = 0, which is BuiltinId::None.
    return builtinTypes().indexOf(typeName) + 1;
}

QString KJSEnvironment::BuiltinPrototypeName(ObjectId id)
{
    return isBuiltin(id) ? builtinTypes()[id - 1] + ".Prototype" : QString();
}

KJSObject* KJSEnvironment::GetObject(ObjectId id)
{
    if (KJSObject* const known = findObject(id); known || !isBuiltin(id))
        return known;

    const QString name = BuiltinPrototypeName(id);
    if (id != BuiltinId::Function)
        return enterObject(id,
                           CreateObject(name, id == BuiltinId::Object ? BuiltinId::None : BuiltinId::Object));

    KJSFunction* const function = CreateFunction(name, nullptr);
    function->setProtoId(BuiltinId::Object);
    function->setPrototypeId(id);
    return enterObject(id, function);
}

KJSScope* KJSEnvironment::GetGlobalScope()
{
    if (!m_globalScope) {
        // Set before the files are read, so a request for the scope during loading does not start
        // the loading again.
        m_globalScope = Create<KJSScope>(nullptr);
        for (const QString& path : m_definitionFiles)
            KJSTypeDefReader(path, *this).Load();
    }
    return m_globalScope;
}

} // namespace KJSLint
