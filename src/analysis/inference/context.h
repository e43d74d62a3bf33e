#pragma once

#include "analysis/inference/object_manager.h"

namespace KJSLint {

struct AstNode;

// How the live objects of a project's host enter a context.
struct KJSContextExtender
{
    virtual void ExtendScope(KJSScope& globalScope) = 0;
    virtual void ResolveHostMembers(KJSObject& object, const QString& globalName, DynamicMode mode) = 0;
    virtual KJSObjectBase* ResolveCall(const QString& functionName, std::vector<KJSVariant>& args) = 0;

protected:
    ~KJSContextExtender() = default;
};

// All that is known about the code of one project.
class KJSContext final : public KJSObjectMgr
{
public:
    // `extender` may be null.
    KJSContext(KJSObjectMgr& next, KJSContextExtender* extender)
        : KJSObjectMgr(kFirstId), m_next(next), m_extender(extender)
    {}

    // Forgets everything and analyses the Programs, which share one global scope.
    void runBindingPasses(const std::vector<const AstNode*>& roots);

    KJSScope* CreateScope(const AstNode& node, KJSScope* parent);
    // The scope that the node opens, or null.
    KJSScope* BoundValue(const AstNode& node) const
    {
        const auto found = m_bindings.find(&node);
        return found == m_bindings.end() ? nullptr : found->second;
    }

    bool QueryTypeInfo(ObjectId typeId, CompletionList& out) override
    {
        return m_next.QueryTypeInfo(typeId, out);
    }
    KJSObject* GetObject(ObjectId id) override;
    KJSCustomPrimitive* GetCustomPrimitive(const QString& name, ObjectId typeId) override;
    KJSScope* GetGlobalScope() override;
    void ExtendObject(KJSObject& object, const QString& globalName, DynamicMode mode) override;
    KJSObjectBase* ResolveCall(const QString& functionName, std::vector<KJSVariant>& args) override;

private:
    static constexpr ObjectId kFirstId = 0x3000000;

    KJSObjectMgr& m_next;
    KJSContextExtender* m_extender;
    std::unordered_map<const AstNode*, KJSScope*> m_bindings; // kept at its size, as the objects' table
};

} // namespace KJSLint
