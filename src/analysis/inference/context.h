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

// How a context's analyses went, for a view of what typing costs.
struct KJSAnalysisCounts
{
    int whole = 0;       // of all modules
    int alone = 0;       // one module again, whose work no other read
    int keptReaders = 0; // one module again, while others that read its work found it the same
    int refused = 0;     // one module was asked for, and all had to be analysed again
};

// All that is known about the code of one project.
class KJSContext final : public KJSObjectMgr
{
public:
    // `extender` may be null.
    KJSContext(KJSObjectMgr& next, KJSContextExtender* extender)
        : KJSObjectMgr(kFirstId, kAnswerUnit), m_next(next), m_extender(extender)
    {}

    // Forgets everything and analyses the Programs, which share one global scope.
    // Untraced, it is faster, and cannot be followed by rerunBindingPasses.
    void runBindingPasses(const std::vector<const AstNode*>& roots, bool traced = true);
    // After only the Program at `index` was replaced since the last analysis: analyses it again and keeps
    // what the others gave, when that is sure to give every answer that runBindingPasses would. Values that
    // its passes make again keep their place, so what the others hold of them stays valid; the others are
    // kept when what they read of its work is the same. False when that is not sure; then nothing is known
    // until runBindingPasses.
    bool rerunBindingPasses(std::size_t index, const AstNode* root);
    const KJSAnalysisCounts& counts() const { return m_counts; }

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

    void runPass(UnitId unit, Pass pass);
    // Runs the unit's passes again over the root, and answers whether the others would read what `seen` says
    // they read.
    bool rerun(UnitId unit, const AstNode* root, const KJSTraces::Seen& seen);

    KJSObjectMgr& m_next;
    KJSContextExtender* m_extender;
    std::unordered_map<const AstNode*, KJSScope*> m_bindings; // kept at its size, as the objects' table
    std::vector<const AstNode*> m_roots;                      // of the last analysis
    std::vector<std::vector<const AstNode*>> m_scopeNodes;    // by unit: the keys of its bindings
    KJSTraces m_tracesOfPasses;
    KJSAnalysisCounts m_counts;
    std::unordered_map<ValueKey, int> m_statementsSeen; // of one pass, by kind and name
    bool m_askedTheHost = false; // since the last analysis of all: live host objects may have changed since
};

} // namespace KJSLint
