/*
 * Works out the value of an expression as far as it is known and answers null where it is not.
 * evalNodeType chooses a rule by the kind of node and recurses through members, calls and `new`,
 * looking names up in the scope it is given. The remaining functions walk the scope chain to find
 * what `this`, a `var` or a dotted path refers to.
 */
#include "analysis/inference/evaluation.h"

namespace KJSLint {
namespace {

int unaryResultType(QStringView operatorText)
{
    static const QHash<QStringView, int> types = {{u"+", TypeFlag::Number},
                                                  {u"-", TypeFlag::Number},
                                                  {u"!", TypeFlag::Boolean},
                                                  {u"typeof", TypeFlag::String}};
    // An operator outside the table, such as `void` or `~`, counts as Null.
    return types.value(operatorText, TypeFlag::Null);
}

KJSObjectBase* evalMember(const MemberExpression& member, KJSContext& context, KJSScope& scope)
{
    KJSObjectBase* const object = evalNodeType(member.object(), context, scope);
    // `a.b.c` is evaluated from a outwards, and the first unknown object makes the whole chain
    // null.
    return object ? object->GetMember(memberPropertyName(&member)) : nullptr;
}

KJSObjectBase* evalCall(const CallExpression& call, KJSContext& context, KJSScope& scope)
{
    KJSObjectBase* const callee = evalNodeType(call.callee(), context, scope);
    KJSFunction* const function = callee ? asFunction(callee->asProperty()) : nullptr;
    if (!function)
        return nullptr;
    if (!function->dependsOnArguments())
        return function->CallResult(nullptr);

    std::vector<KJSVariant> arguments;
    // An argument is handed over as the text that nodeName gives for it, not as its value, and
    // keeps its position.
    for (const Owned<>& argument : call.arguments()->elements())
        arguments.emplace_back().SetString(nodeName(argument.get()));
    return function->CallResult(&arguments);
}

} // namespace

KJSObjectBase* evalNodeType(const AstNode* node, KJSContext& context, KJSScope& scope)
{
    if (!node)
        return nullptr;

    switch (node->kind) {
    case Kind::NullLiteral:
        return context.BuiltinPrimitive(TypeFlag::Null);
    case Kind::NumericLiteral:
    case Kind::UpdateExpression:
        return context.BuiltinPrimitive(TypeFlag::Number);
    case Kind::BooleanLiteral:
        return context.BuiltinPrimitive(TypeFlag::Boolean);
    case Kind::StringLiteral:
    case Kind::TemplateLiteral:
        return context.BuiltinPrimitive(TypeFlag::String);
    case Kind::UnaryExpression:
        return context.BuiltinPrimitive(unaryResultType(nodeAs<UnaryOperation>(node)->operatorText()));
    case Kind::ThisExpression:
        return &ownerChainLookup(scope);
    case Kind::Identifier:
        return scope.GetMember(nodeName(node));
    case Kind::MemberExpression:
        return evalMember(*nodeAs<MemberExpression>(node), context, scope);
    case Kind::CallExpression:
        return evalCall(*nodeAs<CallExpression>(node), context, scope);
    case Kind::NewExpression:
        return instantiateNew(asFunction(evalNodeType(nodeAs<NewExpression>(node)->callee(), context, scope)),
                              context);
    case Kind::FunctionDeclaration:
    case Kind::FunctionExpression:
    case Kind::ArrowFunctionExpression: {
        // The function is reached through the scope that the definition pass bound to this node,
        // so that pass must have run first.
        const KJSScope* const body = context.BoundValue(*node);
        return body ? body->ownerFunction() : nullptr;
    }
    // Assignments and object literals, among others, have no rule here.
    default:
        return nullptr;
    }
}

KJSScope& followOwnerChain(KJSScope& scope)
{
    KJSScope* found = &scope;
    // From a block inside a function this climbs to the function's scope; at top level it stops at
    // the scope without a parent.
    while (!found->ownerFunction() && found->parent())
        found = found->parent();
    return *found;
}

KJSObject& ownerChainLookup(KJSScope& scope)
{
    KJSScope& owned = followOwnerChain(scope);
    // Inside a function `this` is the function's instance, elsewhere the outermost scope itself.
    return owned.ownerFunction() ? *owned.ownerFunction()->GetInstance() : owned;
}

KJSScope& targetScope(const VariableDeclaration& declaration, KJSScope& scope)
{
    return declaration.declarationKind() == VarDecKind::Var ? followOwnerChain(scope) : scope;
}

KJSObjectBase* resolveDottedPath(const QString& path, KJSScope& scope)
{
    KJSObjectBase* value = &scope;
    // For `a.b`, a is looked up in the scope and b in its value. Once a name is missing, the rest
    // of the path stays null.
    for (const QString& name : path.split('.'))
        value = value ? value->GetMember(name) : nullptr;
    return value;
}

} // namespace KJSLint
