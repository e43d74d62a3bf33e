/*
 * Gives typed, named access to the numbered fields that AstNode1 to AstNode4 store. Each struct
 * joins a field layout to the kinds it serves; nodeAs() checks a node's kind against that list and
 * then casts without a further check, so a kind listed under the wrong class would be read with
 * the wrong layout. The order of the template arguments is also the order of setFields() and of
 * the visits by forEachField(). Returned pointers are borrowed: the deleter of Owned does nothing,
 * and they last as long as the parser keeps its tree. Two helpers at the end read a name from a
 * node of unknown class.
 */
#pragma once

// The classes of the nodes. Kinds of one shape share a class; a kind without fields is a plain AstNode.

#include "analysis/syntax/ast_node.h"

namespace KJSLint {

enum class VarDecKind { Let = 0, Var = 1, Const = 2 };
enum class ImportSpecifierType { Named = 0, Default = 1, Namespace = 2 };
enum class ExportType { Everything = 0, Other = 1 };
enum class PropertyKind { Plain = 0, Getter = 1, Setter = 2, Method = 0x10, Shorthand = 0x100 };
// The numbers differ from those of PropertyKind: a getter is 2 here and 1 there, a plain method 0
// here and 0x10 there. A value cannot be cast from one to the other.
enum class MethodKind { Method = 0, Constructor = 1, Getter = 2, Setter = 3 };

namespace FunctionFlag {
// Bits to combine: an async generator has 1 | 2 = 3. The enum is unscoped, so its values mix with
// the int of FunctionNode without casts.
enum : int { Async = 1, Generator = 2, ExpressionBody = 4 };
} // namespace FunctionFlag

// Lies above the values 0 to 3 of MethodKind, so that one int carries both: a static getter is
// 0x10 | 2 = 0x12. A new MethodKind must not use this bit.
inline constexpr int kStaticMethod = 0x10;

struct Identifier : AstNode1<const QString*>, OfKind<Kind::Identifier>
{
    // The node stores only a pointer to the text, and this dereferences it unchecked. Even a
    // placeholder therefore needs a pointer to an empty string, not null.
    const QString& name() const { return *m_first; } // empty in a placeholder
};

struct StringLiteral : AstNode1<const QString*>, OfKind<Kind::StringLiteral>
{
    const QString& value() const { return *m_first; }
};

// The body of a class is a block of MethodDefinitions.
struct Block : AstNode1<Nodes<>>, OfKind<Kind::BlockStatement, Kind::Program>
{
    const Nodes<>& body() const { return m_first; }
};

// An array literal and an array pattern have the same shape, so nodeAs<ExpressionList>() accepts
// both. Code that treats them differently must look at the kind.
struct ExpressionList : AstNode1<Nodes<>>,
                        OfKind<Kind::Arguments, Kind::SequenceExpression, Kind::ArrayExpression,
                               Kind::ArrayPattern, Kind::ObjectExpression, Kind::ObjectPattern>
{
    const Nodes<>& elements() const { return m_first; } // a hole is a placeholder
    // Moves the list out, since its owning pointers cannot be copied. The node itself stays in
    // place, with no elements left.
    Nodes<> takeElements() { return std::move(m_first); }
};

struct JumpStatement : AstNode1<Owned<Identifier>>, OfKind<Kind::BreakStatement, Kind::ContinueStatement>
{
    Identifier* label() const { return m_first.get(); } // or null
};

struct ExpressionStatement : AstNode1<Owned<>>, OfKind<Kind::ExpressionStatement>
{
    AstNode* expression() const { return m_first.get(); }
};

struct OperandNode : AstNode1<Owned<>>,
                     OfKind<Kind::ReturnStatement, Kind::ThrowStatement, Kind::SpreadElement,
                            Kind::RestElement, Kind::AwaitExpression, Kind::ImportExpression>
{
    AstNode* argument() const { return m_first.get(); } // null after a bare "return"
};

// The body is stored first for both kinds, so forEachField() reaches it before the test even in a
// "while", where the text has them the other way round. Both fields have one type, so the compiler
// would not notice swapped arguments to setFields().
struct WhileStatement : AstNode2<Owned<>, Owned<>>, OfKind<Kind::WhileStatement, Kind::DoWhileStatement>
{
    AstNode* body() const { return m_first.get(); }
    AstNode* test() const { return m_second.get(); }
};

// Stored like a loop, body before object, which is again not the order of the text.
struct WithStatement : AstNode2<Owned<>, Owned<>>, OfKind<Kind::WithStatement>
{
    AstNode* body() const { return m_first.get(); }
    AstNode* object() const { return m_second.get(); }
};

struct LabeledStatement : AstNode2<Owned<Identifier>, Owned<>>, OfKind<Kind::LabeledStatement>
{
    Identifier* label() const { return m_first.get(); }
    AstNode* body() const { return m_second.get(); }
};

struct ForEachHead : AstNode2<Owned<>, Owned<>>, OfKind<Kind::ForInHead, Kind::ForOfHead>
{
    AstNode* left() const { return m_first.get(); }
    AstNode* right() const { return m_second.get(); }
};

// The head is a node with a kind of its own, so a "for...of" loop is a ForOfStatement holding a
// ForOfHead.
struct ForEachStatement : AstNode3<Owned<ForEachHead>, Owned<>, bool>,
                          OfKind<Kind::ForInStatement, Kind::ForOfStatement>
{
    ForEachHead* head() const { return m_first.get(); }
    AstNode* body() const { return m_second.get(); }
    bool isAwait() const { return m_third; }
};

// Each part may be null.
struct ForHead : AstNode3<Owned<>, Owned<>, Owned<>>, OfKind<Kind::ForHead>
{
    AstNode* init() const { return m_first.get(); }
    AstNode* test() const { return m_second.get(); }
    AstNode* update() const { return m_third.get(); }
};

struct ForStatement : AstNode2<Owned<ForHead>, Owned<>>, OfKind<Kind::ForStatement>
{
    ForHead* head() const { return m_first.get(); }
    AstNode* body() const { return m_second.get(); }
};

struct CatchClause : AstNode2<Owned<>, Owned<Block>>, OfKind<Kind::CatchClause>
{
    AstNode* param() const { return m_first.get(); } // or null
    Block* body() const { return m_second.get(); }
};

// The handler or the finalizer may be null, not both.
struct TryStatement : AstNode3<Owned<Block>, Owned<CatchClause>, Owned<Block>>, OfKind<Kind::TryStatement>
{
    Block* block() const { return m_first.get(); }
    CatchClause* handler() const { return m_second.get(); }
    Block* finalizer() const { return m_third.get(); }
};

// In "case 1: case 2: f()" the first case simply has an empty list; falling through is not marked
// in any other way.
struct SwitchCase : AstNode2<Owned<>, Nodes<>>, OfKind<Kind::SwitchCase>
{
    AstNode* test() const { return m_first.get(); } // null for "default"
    const Nodes<>& consequent() const { return m_second; }
};

// Nodes<SwitchCase> and Nodes<> are unrelated vector types. A visitor passed to forEachField()
// must accept both, for instance through a template.
struct SwitchStatement : AstNode2<Owned<>, Nodes<SwitchCase>>, OfKind<Kind::SwitchStatement>
{
    AstNode* discriminant() const { return m_first.get(); }
    const Nodes<SwitchCase>& cases() const { return m_second; }
};

struct Conditional : AstNode3<Owned<>, Owned<>, Owned<>>,
                     OfKind<Kind::IfStatement, Kind::ConditionalExpression>
{
    AstNode* test() const { return m_first.get(); }
    AstNode* consequent() const { return m_second.get(); }
    AstNode* alternate() const { return m_third.get(); } // null without "else"
};

struct VariableDeclarator : AstNode2<Owned<>, Owned<>>, OfKind<Kind::VariableDeclarator>
{
    AstNode* id() const { return m_first.get(); }    // a name or a pattern
    AstNode* init() const { return m_second.get(); } // or null
};

struct VariableDeclaration : AstNode2<Nodes<VariableDeclarator>, VarDecKind>,
                             OfKind<Kind::VariableDeclaration>
{
    const Nodes<VariableDeclarator>& declarations() const { return m_first; }
    VarDecKind declarationKind() const { return m_second; }
};

// The optional name is the first field here, but the second in ExportSpecifier. Without "as",
// local() is thus the one name to read here, and exported() there.
struct ImportSpecifier : AstNode3<Owned<Identifier>, Owned<Identifier>, ImportSpecifierType>,
                         OfKind<Kind::ImportSpecifier>
{
    Identifier* imported() const { return m_first.get(); } // null without "as"
    Identifier* local() const { return m_second.get(); }
    ImportSpecifierType type() const { return m_third; }
};

struct ImportDeclaration : AstNode2<Nodes<ImportSpecifier>, Owned<>>, OfKind<Kind::ImportDeclaration>
{
    const Nodes<ImportSpecifier>& specifiers() const { return m_first; }
    AstNode* source() const { return m_second.get(); }
};

struct ExportSpecifier : AstNode2<Owned<Identifier>, Owned<Identifier>>, OfKind<Kind::ExportSpecifier>
{
    Identifier* exported() const { return m_first.get(); }
    Identifier* local() const { return m_second.get(); } // null without "as"
};

struct ExportDeclaration : AstNode4<Owned<>, Nodes<ExportSpecifier>, Owned<>, ExportType>,
                           OfKind<Kind::ExportDeclaration>
{
    AstNode* declaration() const { return m_first.get(); } // or null
    const Nodes<ExportSpecifier>& specifiers() const { return m_second; }
    AstNode* source() const { return m_third.get(); } // or null
    ExportType type() const { return m_fourth; }
};

struct YieldExpression : AstNode2<bool, Owned<>>, OfKind<Kind::YieldExpression>
{
    bool hasArgument() const { return m_first; }
    AstNode* argument() const { return m_second.get(); }
};

// The arguments are wrapped in a node with its own range, whereas NewExpression holds its list
// directly. Code that handles both kinds of call needs a path for each.
struct CallExpression : AstNode2<Owned<>, Owned<ExpressionList>>, OfKind<Kind::CallExpression>
{
    AstNode* callee() const { return m_first.get(); }
    ExpressionList* arguments() const { return m_second.get(); }
};

// No field tells "new A" from "new A()"; both can only show as an empty list.
struct NewExpression : AstNode2<Owned<>, Nodes<>>, OfKind<Kind::NewExpression>
{
    AstNode* callee() const { return m_first.get(); }
    const Nodes<>& arguments() const { return m_second; }
};

// new.target
struct MetaProperty : AstNode2<Owned<Identifier>, Owned<Identifier>>, OfKind<Kind::MetaProperty>
{
    Identifier* meta() const { return m_first.get(); }
    Identifier* property() const { return m_second.get(); }
};

// In a.b the property is the name b; in a[b] it is an expression that happens to be a name. Only
// isComputed() separates the two.
struct MemberExpression : AstNode3<Owned<>, Owned<>, bool>, OfKind<Kind::MemberExpression>
{
    AstNode* object() const { return m_first.get(); }
    AstNode* property() const { return m_second.get(); }
    bool isComputed() const { return m_third; }
};

struct TemplateElement : AstNode2<QStringView, bool>, OfKind<Kind::TemplateElement>
{
    QStringView value() const { return m_first; } // always empty
    bool isTail() const { return m_second; }
};

// forEachField() visits all the expressions and then all the quasis. Whoever needs the order of
// the text must interleave the two lists by position.
struct TemplateLiteral : AstNode2<Nodes<>, Nodes<TemplateElement>>, OfKind<Kind::TemplateLiteral>
{
    const Nodes<>& expressions() const { return m_first; }
    const Nodes<TemplateElement>& quasis() const { return m_second; }
};

struct TaggedTemplateExpression : AstNode2<Owned<>, Owned<TemplateLiteral>>,
                                  OfKind<Kind::TaggedTemplateExpression>
{
    AstNode* tag() const { return m_first.get(); }
    TemplateLiteral* quasi() const { return m_second.get(); }
};

struct BinaryOperation : AstNode3<QStringView, Owned<>, Owned<>>,
                         OfKind<Kind::BinaryExpression, Kind::LogicalExpression, Kind::AssignmentExpression,
                                Kind::AssignmentPattern>
{
    // A view, which does not own its characters: copy it if it has to outlive the text it points
    // into.
    QStringView operatorText() const { return m_first; }
    AstNode* left() const { return m_second.get(); }
    AstNode* right() const { return m_third.get(); }
};

struct UnaryOperation : AstNode3<QStringView, Owned<>, bool>,
                        OfKind<Kind::UnaryExpression, Kind::UpdateExpression>
{
    QStringView operatorText() const { return m_first; }
    AstNode* argument() const { return m_second.get(); }
    // Tells ++a from a++, which agree in kind, operator and argument.
    bool isPrefix() const { return m_third; }
};

struct FunctionNode
    : AstNode4<Owned<Identifier>, Nodes<>, Owned<>, int>,
      OfKind<Kind::FunctionExpression, Kind::FunctionDeclaration, Kind::ArrowFunctionExpression>
{
    // The visitor in outmost_functions.cpp reads this unchecked for a FunctionDeclaration, so a
    // declaration without a name must still have a placeholder here.
    Identifier* id() const { return m_first.get(); } // or null
    // A trailing comma can leave a placeholder as the last entry. Count parameters with the help
    // of isTrailingComma(), not by the size of the list.
    const Nodes<>& params() const { return m_second; }
    AstNode* body() const { return m_third.get(); } // a Block, unless the flags say otherwise
    int flags() const { return m_fourth; }          // of FunctionFlag
};

// The shorthand "a" has no value; "a = 1" has no key, and the assignment as its value.
struct Property : AstNode4<Owned<>, Owned<>, bool, PropertyKind>, OfKind<Kind::Property>
{
    AstNode* key() const { return m_first.get(); }
    AstNode* value() const { return m_second.get(); }
    bool isComputed() const { return m_third; }
    PropertyKind propertyKind() const { return m_fourth; }
};

// These flags are not those of the function in value(): 1 means Constructor here, but Async there.
struct MethodDefinition : AstNode4<Owned<>, Owned<FunctionNode>, bool, int>, OfKind<Kind::MethodDefinition>
{
    AstNode* key() const { return m_first.get(); }
    FunctionNode* value() const { return m_second.get(); }
    bool isComputed() const { return m_third; }
    int flags() const { return m_fourth; } // a MethodKind, and kStaticMethod
    // The static bit has to go before the cast: 0x12 & ~0x10 = 2, a Getter, while 0x12 itself
    // matches no MethodKind.
    MethodKind methodKind() const { return static_cast<MethodKind>(flags() & ~kStaticMethod); }
    bool isStatic() const { return flags() & kStaticMethod; }
};

struct ClassNode : AstNode3<Owned<Identifier>, Owned<>, Owned<Block>>,
                   OfKind<Kind::ClassExpression, Kind::ClassDeclaration>
{
    Identifier* id() const { return m_first.get(); }       // or null
    AstNode* superClass() const { return m_second.get(); } // or null
    Block* body() const { return m_third.get(); }
};

// Callers get a reference, so the empty string must outlive the call; a temporary would leave them
// with a dangling one.
inline const QString& noText()
{
    static const QString empty;
    return empty;
}

// Of an Identifier or a StringLiteral; empty for anything else.
inline const QString& nodeName(const AstNode* node)
{
    if (const auto* const identifier = nodeAs<Identifier>(node))
        return identifier->name();
    // nodeAs() gives null for a null node too, so a null argument ends in noText().
    // memberPropertyName() relies on that.
    const auto* const string = nodeAs<StringLiteral>(node);
    return string ? string->value() : noText();
}

// Does not look at isComputed(): a.b and a[b] both give "b", and so does a["b"]. A caller to whom
// the difference matters must check it.
inline const QString& memberPropertyName(const AstNode* node)
{
    const auto* const member = nodeAs<MemberExpression>(node);
    return nodeName(member ? member->property() : nullptr);
}

} // namespace KJSLint
