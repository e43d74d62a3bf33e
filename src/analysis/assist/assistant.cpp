#include "analysis/assist/assistant.h"

#include "analysis/inference/evaluation.h"
#include "analysis/syntax/characters.h"
#include "analysis/syntax/token_tables.h"

using namespace KJSLint;

namespace {

using Reference = OfKind<Kind::Identifier, Kind::MemberExpression>;

bool isBlank(QChar unit)
{
    return unit == ' ' || unit == '\t';
}

const AstNode* lastOf(const NodePath& path)
{
    return path.empty() ? nullptr : path.back();
}

// Shortens the path to its last node of the kinds. Without one it stays as it is.
template <class Kinds>
void climbTo(NodePath& path)
{
    const auto found = std::find_if(path.rbegin(), path.rend(),
                                    [](const AstNode* node) { return Kinds::holds(node->kind); });
    if (found != path.rend())
        path.erase(found.base(), path.end());
}

} // namespace

NodePath KJSAssistant::pathTo(int position) const
{
    NodePath path;
    findNodeAt(m_root, position, &path);
    return path;
}

KJSScope& KJSAssistant::scopeForPath(const NodePath& path) const
{
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        if (KJSScope* const scope = m_context.BoundValue(**node))
            return *scope;
    }
    return *m_context.GetGlobalScope();
}

KJSObjectBase* KJSAssistant::evaluate(const AstNode* node, const NodePath& path) const
{
    return evalNodeType(node, m_context, scopeForPath(path));
}

// Where the spaces and tabs that end here begin.
int KJSAssistant::blanksBefore(int end) const
{
    while (end > 0 && end <= m_source.size() && isBlank(m_source[end - 1]))
        --end;
    return end;
}

// Where the word that ends here begins.
int KJSAssistant::wordBeforeCursor(int end) const
{
    while (end > 0 && isIdentifierPart(m_source[end - 1].unicode()))
        --end;
    return end;
}

QString KJSAssistant::dottedTextBefore(int end) const
{
    int start = wordBeforeCursor(end);
    while (start > 0 && m_source[start - 1] == '.')
        start = wordBeforeCursor(start - 1);
    return m_source.mid(start, end - start);
}

bool KJSAssistant::ListMembersAt(int& position, QString& prefix, int flags, CompletionList& out) const
{
    prefix.clear();
    position = std::min(position, int(m_source.size()));
    if (position < 0)
        return false;

    const int end = std::exchange(position, wordBeforeCursor(position));
    prefix = m_source.mid(position, end - position);
    return ((flags & CompletionFlag::ValueHints) && listValueHints(position, end, out))
           || ((flags & CompletionFlag::Members) && listNames(position, end, prefix, out));
}

bool KJSAssistant::listValueHints(int start, int end, CompletionList& out) const
{
    if (start == end)
        start = blanksBefore(start);
    const KJSCustomPrimitive* const enumeration = asCustomPrimitive(expectedValue(pathTo(start), end));
    return enumeration && m_context.QueryTypeInfo(enumeration->typeId(), out);
}

// The target of the assignment, or the parameter, for which a value is being typed.
KJSObjectBase* KJSAssistant::expectedValue(NodePath path, int end) const
{
    if (isKind(lastOf(path), Kind::Identifier))
        path.pop_back();

    if (isKind(lastOf(path), Kind::AssignmentExpression) && path.back()->end.offset <= end) {
        KJSObjectBase* const target = evaluate(nodeAs<BinaryOperation>(path.back())->left(), path);
        return target && target->asProperty() && target->asProperty()->isFixed() ? nullptr : target;
    }
    if (!isKind(lastOf(path), Kind::Arguments))
        return nullptr;

    path.pop_back();
    const CallExpression& call = *nodeAs<CallExpression>(path.back());
    KJSFunction* const function = asFunction(evaluate(call.callee(), path));
    return function ? function->parameterAt(ArgumentIndexAt(*call.arguments(), end)) : nullptr;
}

bool KJSAssistant::listNames(int start, int end, const QString& prefix, CompletionList& out) const
{
    const NodePath path = pathTo(end);
    if (isKind(lastOf(path), Kind::StringLiteral))
        return false;

    KJSScope& scope = scopeForPath(path);
    const auto* const member = nodeAs<MemberExpression>(lastOf(path));
    if (member || (start > 2 && m_source[start - 1] == '.')) {
        if (KJSObjectBase* const object = member ? evaluate(member->object(), path)
                                                 : resolveDottedPath(dottedTextBefore(start - 1), scope))
            object->CollectMembers(prefix, out);
        return true;
    }
    if (prefix.isEmpty())
        return false;

    scope.CollectMembers(prefix, out);
    for (const QString& word : KJSReservedWords().keys()) {
        if (matchesPrefix(word, prefix))
            out[word] = TypeFlag::ReservedWord;
    }
    return true;
}

// An argument list whose ")" is still to be typed ends with its last argument, so it also holds the blanks
// after it, where the next argument is about to begin.
int KJSAssistant::argumentsEnd(const ExpressionList& arguments) const
{
    const Nodes<>& all = arguments.elements();
    const int contentEnd = all.empty() ? arguments.start.offset + 1 : all.back()->end.offset;
    int end = arguments.end.offset;
    if (end > contentEnd && end <= m_source.size() && m_source[end - 1] == ')')
        return end;
    while (end < m_source.size() && isBlank(m_source[end]))
        ++end;
    return end + 1;
}

int KJSAssistant::ArgumentIndexAt(const ExpressionList& arguments, int position) const
{
    const Nodes<>& all = arguments.elements();
    if (position < arguments.start.offset || position >= argumentsEnd(arguments)
        || (all.empty() && position == arguments.start.offset))
        return KJSFunction::kNoArgument;

    // The commas between the arguments before the position. Those inside an argument are its own, and a
    // placeholder (for an argument or a ")" not yet typed) covers no text.
    int index = 0;
    int gapStart = arguments.start.offset + 1;
    for (const Owned<>& argument : all) {
        if (argument->isPlaceholder)
            continue;
        if (argument->start.offset >= position)
            break;
        index += m_source.midRef(gapStart, std::max(0, argument->start.offset - gapStart)).count(',');
        gapStart = argument->end.offset;
        if (gapStart >= position)
            return index;
    }
    return index + m_source.midRef(gapStart, std::max(0, position - gapStart)).count(',');
}

// The names of the innermost scope around the position: a block's own, a function's own (those of its body
// included, which the language keeps in one scope with its parameters), and outside every statement the
// top level's.
bool KJSAssistant::scopeNamesAt(int position, QSet<QString>& names) const
{
    if (position < 0 || position > m_source.size())
        return false;
    NodePath path;
    findInnermostAt(m_root, position, &path);
    const auto bound = std::find_if(path.rbegin(), path.rend(),
                                    [this](const AstNode* node) { return m_context.BoundValue(*node); });
    if (bound == path.rend()) {
        names = m_context.GetGlobalScope()->declaredNames();
        return true;
    }
    names = m_context.BoundValue(**bound)->declaredNames();
    if (const auto function = std::next(bound); function != path.rend()
                                                && (*bound)->kind == Kind::BlockStatement
                                                && FunctionNode::holds((*function)->kind)) {
        if (KJSScope* const own = m_context.BoundValue(**function))
            names.unite(own->declaredNames());
    }
    return true;
}

// The path to the node that quick information or signature help is about.
NodePath KJSAssistant::describedPath(int position, QuickInfoMode mode) const
{
    NodePath path = pathTo(position);
    climbTo<OfKind<Kind::Identifier, Kind::MemberExpression, Kind::CallExpression>>(path);
    if (mode != QuickInfoMode::Info)
        climbTo<CallExpression>(path);
    return path;
}

QString KJSAssistant::quickInfoAt(int position, QuickInfoMode mode) const
{
    NodePath path = describedPath(position, mode);
    if (mode != QuickInfoMode::Info && !isKind(lastOf(path), Kind::CallExpression)) {
        // The blanks after an argument list whose ")" is still to be typed are still inside the call.
        NodePath before = describedPath(blanksBefore(position), mode);
        const auto* const call = nodeAs<CallExpression>(lastOf(before));
        if (call && position < argumentsEnd(*call->arguments()))
            path = std::move(before);
    }

    if (const auto* const call = nodeAs<CallExpression>(lastOf(path))) {
        const bool isOnCallee =
            position >= call->callee()->start.offset && position < call->callee()->end.offset;
        KJSFunction* const function = isOnCallee ? nullptr : asFunction(evaluate(call->callee(), path));
        return function ? function->name()
                              + function->SignatureText(ArgumentIndexAt(*call->arguments(), position), 0)
                        : QString();
    }

    KJSObjectBase* const value =
        !path.empty() && Reference::holds(path.back()->kind) ? evaluate(path.back(), path) : nullptr;
    return value && value->asProperty() ? value->asProperty()->describe(0) : QString();
}

QString KJSAssistant::expressionTextAt(int position) const
{
    const AstNode* const node = lastOf(pathTo(position));
    if (!node || !Reference::holds(node->kind))
        return {};
    return m_source.mid(node->start.offset, node->end.offset - node->start.offset);
}
