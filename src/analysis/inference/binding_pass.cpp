/*
 * Walks a syntax tree and records which values its names, members and functions can have.
 * `m_value` carries the value of the expression visited last up to its parent, `m_scope` is the
 * scope around the current node, and `m_superClass` is the base of the class being bound. Scopes
 * are looked up in the context and not made here, so they have to be bound to their nodes before
 * the walk. Declarations and assignments add alternatives to properties, return statements add
 * them to the enclosing function, and literals and classes build objects whose methods are then
 * bound in turn.
 */
#include "analysis/inference/binding_pass.h"

#include "analysis/inference/evaluation.h"

#include <QScopedValueRollback>

namespace KJSLint {
namespace {

// Their children are not visited.
using Evaluated = OfKind<Kind::NullLiteral, Kind::NumericLiteral, Kind::BooleanLiteral, Kind::StringLiteral,
                         Kind::ThisExpression, Kind::Identifier, Kind::NewExpression, Kind::MemberExpression,
                         Kind::UpdateExpression, Kind::RegExpLiteral>;
using MayOpenScope =
    OfKind<Kind::BlockStatement, Kind::ForStatement, Kind::ForInStatement, Kind::CatchClause,
           Kind::FunctionDeclaration, Kind::FunctionExpression, Kind::ArrowFunctionExpression>;

bool isComparison(QStringView operatorText)
{
    // The views point into string literals, which live as long as the program, so the static set
    // can hold them.
    static const QSet<QStringView> comparisons = {u"==", u"!=", u"===", u"!==", u"<",
                                                  u">",  u"<=", u">=",  u"in",  u"instanceof"};
    return comparisons.contains(operatorText);
}

void addToName(KJSScope& scope, const AstNode* name, KJSObjectBase* value)
{
    // A name that the scope does not know is passed over, not declared.
    if (KJSPropertyObject* const property = scope.GetMember(nodeName(name)))
        property->AddAlternative(value);
}

// An inherited member keeps its types for this object, and gains none for the others that inherit it.
void addToMember(KJSObjectBase& object, const QString& name, KJSObjectBase* value)
{
    KJSPropertyObject* const existing = object.GetMember(name);
    if (existing && existing->isFixed())
        return;
    if (KJSPropertyObject* const own = object.SetMember(name, existing))
        own->AddAlternative(value);
}

// Of two members of one name the first counts, unless the second is a getter.
void defineMember(KJSObject& object, const QString& name, KJSObjectBase* value, bool isGetter)
{
    if (isGetter || !object.members().contains(name))
        object.SetMember(name, value, Assign::Replace);
}

} // namespace

void KJSBindingVisitor::Visit(const AstNode* node)
{
    if (!node)
        return;
    if (Evaluated::holds(node->kind)) {
        m_value = evaluate(node);
        return;
    }
    // A node that could open a scope but has none bound to it stays in the current one.
    KJSScope* const opened = MayOpenScope::holds(node->kind) ? m_context.BoundValue(*node) : nullptr;
    const QScopedValueRollback scope(m_scope, opened ? opened : m_scope);
    Dispatch(node);
}

KJSObjectBase* KJSBindingVisitor::evaluate(const AstNode* node)
{
    return evalNodeType(node, m_context, *m_scope);
}

// Clearing the value first keeps that of an earlier expression from being taken for this one's. A
// missing node, as in a plain `return;`, therefore gives null.
KJSObjectBase* KJSBindingVisitor::bind(const AstNode* node)
{
    m_value = nullptr;
    Visit(node);
    return m_value;
}

void KJSBindingVisitor::VisitArrayExpression(const ExpressionList&)
{
    m_value =
        instantiateNew(asFunction(m_context.GetGlobalScope()->GetMember(QStringLiteral("Array"))), m_context);
}

void KJSBindingVisitor::VisitUnaryExpression(const UnaryOperation& node)
{
    // The argument is visited first for what it binds. If the operator's own result is no more
    // than null, the argument's value stays in place.
    Visit(node.argument());
    if (KJSObjectBase* const result = evaluate(&node); result->TypeFlags() != TypeFlag::Null)
        m_value = result;
}

void KJSBindingVisitor::VisitBinaryExpression(const BinaryOperation& node)
{
    visitFields(node);
    // For other operators the value stays what visiting the operands has left.
    if (isComparison(node.operatorText()))
        m_value = m_context.BuiltinPrimitive(TypeFlag::Boolean);
}

void KJSBindingVisitor::VisitTemplateLiteral(const TemplateLiteral& node)
{
    visitFields(node);
    m_value = evaluate(&node);
}

void KJSBindingVisitor::VisitCallExpression(const CallExpression& node)
{
    // The arguments come first, so that functions passed in are bound before the call is
    // evaluated.
    Visit(node.arguments());
    if (m_superClass && isKind(node.callee(), Kind::Super)) {
        m_value = &ownerChainLookup(*m_scope);
        // After `super(...)`, "this" also has the members that the base class gives its instances.
        // They are added to it, so that what the derived class sets there can stand beside them.
        copyMemberTable(*m_value, m_superClass->GetInstance(), Assign::Add);
    } else {
        m_value = evaluate(&node);
    }
}

void KJSBindingVisitor::VisitReturnStatement(const OperandNode& node)
{
    KJSObjectBase* const value = bind(node.argument());
    // The owner is searched for from the current scope outwards, so a return inside nested blocks
    // still counts for the function around them. Outside a function the value is dropped.
    if (KJSFunction* const function = followOwnerChain(*m_scope).ownerFunction())
        function->ret().AddAlternative(value);
}

void KJSBindingVisitor::bindFunction(const FunctionNode& node)
{
    // Visiting the body records its return statements in the function. An arrow function such as
    // `x => x.size` has none, so the value of the body itself is entered as the result.
    KJSObjectBase* const body = bind(node.body());
    KJSFunction* const function = asFunction(evaluate(&node));
    if (function && (node.flags() & FunctionFlag::ExpressionBody))
        function->ret().AddAlternative(body, Assign::Replace);
    m_value = function;
}

void KJSBindingVisitor::VisitVariableDeclaration(const VariableDeclaration& node)
{
    KJSScope& scope = targetScope(node, *m_scope);
    for (const Owned<VariableDeclarator>& declarator : node.declarations()) {
        // A variable declared without a value starts as undefined, and gains further types from
        // later assignments.
        KJSObjectBase* const value =
            declarator->init() ? bind(declarator->init()) : m_context.BuiltinPrimitive(TypeFlag::Undefined);
        const AstNode* const target = declarator->id();
        if (target->kind == Kind::Identifier)
            addToName(scope, target, value);
        if (target->kind != Kind::ObjectPattern || !value)
            continue;

        for (const Owned<>& element : nodeAs<ExpressionList>(target)->elements()) {
            if (const auto* const property = nodeAs<Property>(element.get())) {
                // In `{a: b} = v` the variable b gets the type of v.a. In `{a}`, and where the
                // value is something other than a plain name, the key serves as the variable's
                // name.
                const AstNode* const local =
                    isKind(property->value(), Kind::Identifier) ? property->value() : property->key();
                addToName(scope, local, value->GetMember(nodeName(property->key())));
            }
        }
    }
}

void KJSBindingVisitor::VisitAssignmentExpression(const BinaryOperation& node)
{
    KJSObjectBase* value = bind(node.right());
    // Arithmetic assignments such as `x -= 1` give a number whatever stands on the right. `+=` is
    // left out because it also joins strings.
    if (node.operatorText() != QStringView(u"=") && node.operatorText() != QStringView(u"+="))
        value = m_context.BuiltinPrimitive(TypeFlag::Number);

    if (const auto* const name = nodeAs<Identifier>(node.left())) {
        if (KJSPropertyObject* const property = m_scope->GetMember(name->name()))
            property->AddAlternative(value);
        else
            m_context.GetGlobalScope()->SetMember(name->name(), value);
    } else if (const auto* const member = nodeAs<MemberExpression>(node.left())) {
        // The temporary property splits the object into its alternatives: if `o` may be either of
        // two objects, `o.x = 1` adds x to both.
        const KJSPropertyObject holders(m_context, {}, evaluate(member->object()));
        for (KJSObjectBase* const holder : holders.alternatives())
            addToMember(*holder, memberPropertyName(member), value);
    } else {
        Visit(node.left());
    }
    // An assignment is itself a value, so in `a = b = 1` both names become numbers.
    m_value = value;
}

// Inside a method, "this" is `self`. Null leaves it the method's own.
KJSObjectBase* KJSBindingVisitor::bindMethod(const AstNode* value, KJSObject* self)
{
    // "this" has to be set before the body is bound below, since the body's assignments to it add
    // members to that object. Other kinds of value, arrow functions among them, are bound as they
    // are.
    if (KJSFunction* const method =
            isKind(value, Kind::FunctionExpression) ? asFunction(evaluate(value)) : nullptr)
        method->setInstance(self);
    return bind(value);
}

// Gives the id that the new object needs at its creation, so it runs before the other properties
// are bound. A prototype that is not an object counts as the default one.
ObjectId KJSBindingVisitor::bindPrototype(const ExpressionList& literal)
{
    for (const Owned<>& element : literal.elements()) {
        const auto* const property = nodeAs<Property>(element.get());
        if (property && nodeName(property->key()) == kProtoName) {
            KJSObject* const prototype = asObject(bind(property->value()));
            return prototype ? m_context.AddObject(prototype) : BuiltinId::Object;
        }
    }
    return BuiltinId::Object;
}

void KJSBindingVisitor::VisitObjectExpression(const ExpressionList& node)
{
    // A literal inside a class has methods of its own, in which a super call must not be taken for
    // one to the base of that class.
    const QScopedValueRollback<KJSFunction*> outsideClass(m_superClass, nullptr);
    KJSObject* const object = m_context.CreateObject({}, bindPrototype(node));
    for (const Owned<>& element : node.elements()) {
        const auto* const property = nodeAs<Property>(element.get());
        if (!property) {
            // An element that is no property is a spread: its members are copied, replacing those
            // of the same name set so far.
            copyMemberTable(*object, asObject(bind(element.get())), Assign::Replace);
        } else if (const QString& name = nodeName(property->key()); name != kProtoName) {
            // In the shorthand `{a}` the key is also the value. The prototype is skipped, as
            // bindPrototype has already bound it.
            KJSObjectBase* const value =
                bindMethod(property->value() ? property->value() : property->key(), object);
            defineMember(*object, name, value, property->propertyKind() == PropertyKind::Getter);
        }
    }
    m_value = object;
}

// A class is its constructor.
void KJSBindingVisitor::bindClass(const ClassNode& node)
{
    const QScopedValueRollback<KJSFunction*> outerClass(m_superClass, nullptr);
    // The base is bound while `m_superClass` is still null, so that the outer class has no part in
    // it.
    m_superClass = asFunction(bind(node.superClass()));

    const auto asMethod = [](const Owned<>& member) { return nodeAs<MethodDefinition>(member.get()); };
    const Nodes<>& members = node.body()->body();
    const auto found = std::ranges::find(members, MethodKind::Constructor, [&](const Owned<>& member) {
        return asMethod(member)->methodKind();
    });
    const FunctionNode* const constructor = found != members.end() ? asMethod(*found)->value() : nullptr;

    KJSFunction* function = asFunction(evaluate(constructor));
    if (!function)
        function = m_context.CreateFunction({}, nullptr);
    function->setName(nodeName(node.id()));
    KJSObject& prototype = *m_context.GetObject(function->PrototypeId());
    // Linking the prototypes lets a lookup on this class go on to the methods of its base.
    if (m_superClass)
        prototype.setProtoId(m_superClass->PrototypeId());
    // The name is bound before the bodies are, so that methods can refer to their own class. A
    // class expression does not add its name to the scope around it.
    if (node.kind == Kind::ClassDeclaration)
        addToName(*m_scope, node.id(), function);

    // The constructor goes before the other members, so that the fields it sets on "this" are
    // known when their bodies are bound.
    Visit(constructor);
    for (const Owned<>& member : members) {
        const MethodDefinition& method = *asMethod(member);
        if (method.value() == constructor)
            continue;
        KJSObjectBase* const value =
            bindMethod(method.value(), method.isStatic() ? nullptr : function->GetInstance());
        // Static members belong to the constructor itself, the others to the prototype, where
        // instances find them.
        defineMember(method.isStatic() ? *function : prototype, nodeName(method.key()), value,
                     method.methodKind() == MethodKind::Getter);
    }
    m_value = function;
}

} // namespace KJSLint
