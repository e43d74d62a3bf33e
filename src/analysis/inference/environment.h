#pragma once

#include "analysis/inference/object_manager.h"

#include <set>

namespace KJSLint {

// The language's own library, as the type-definition files describe it.
class KJSEnvironment final : public KJSEnvironmentBase
{
public:
    static KJSEnvironment* Instance();

    // "Array" gives BuiltinId::Array; BuiltinId::None for a name that is no such type.
    static ObjectId BuiltinPrototypeId(const QString& typeName);
    static QString BuiltinPrototypeName(ObjectId id);

    // Only files added before the first GetGlobalScope() are read.
    void AddDefinitionFile(const QString& path) { m_definitionFiles.insert(path); }

    bool QueryTypeInfo(ObjectId, CompletionList&) override { return false; }
    KJSObject* GetObject(ObjectId id) override;
    KJSCustomPrimitive* GetCustomPrimitive(const QString&, ObjectId) override { return nullptr; }
    KJSScope* GetGlobalScope() override;

private:
    std::set<QString> m_definitionFiles;
};

} // namespace KJSLint
