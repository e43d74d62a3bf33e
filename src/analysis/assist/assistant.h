/*
 * Answers editor requests at a text offset by finding the syntax nodes around it, taking the
 * innermost scope that the context has bound to one of them, and evaluating expressions there.
 */
#pragma once

#include "analysis/inference/context.h"
#include "analysis/syntax/parser_base.h"
#include "analysis/syntax/search.h"

// Answers requests about one parsed text from what a context knows. A text that the context has not analysed
// sees the global scope only. The operations are those of IKJSCodeAnalyzer.
class KJSAssistant
{
public:
    KJSAssistant(KJSLint::KJSContext& context, const KJSLint::KJSParserBase& parser)
        : m_context(context), m_root(parser.root()), m_source(parser.source())
    {}
    // Requests evaluate expressions in the shared context, so its temporaries are released when
    // the assistant goes.
    ~KJSAssistant() { m_context.ReleaseTemporaries(); }

    // Moves `position` to the start of the word before the cursor and puts that word in `prefix`:
    // in "foo.ba" with the cursor at 6, they become 4 and "ba".
    bool ListMembersAt(int& position, QString& prefix, int flags, CompletionList& out) const;
    bool scopeNamesAt(int position, QSet<QString>& names) const;
    QString quickInfoAt(int position, QuickInfoMode mode) const;
    QString expressionTextAt(int position) const;

private:
    KJSLint::NodePath pathTo(int position) const;
    KJSLint::KJSScope& scopeForPath(const KJSLint::NodePath& path) const;
    KJSLint::KJSObjectBase* evaluate(const KJSLint::AstNode* node, const KJSLint::NodePath& path) const;

    int blanksBefore(int end) const;
    int wordBeforeCursor(int end) const;
    QString dottedTextBefore(int end) const;
    bool listValueHints(int start, int end, CompletionList& out) const;
    KJSLint::KJSObjectBase* expectedValue(KJSLint::NodePath path, int end) const;
    bool listNames(int start, int end, const QString& prefix, CompletionList& out) const;
    int argumentsEnd(const KJSLint::ExpressionList& arguments) const;
    int ArgumentIndexAt(const KJSLint::ExpressionList& arguments, int position) const;
    KJSLint::NodePath describedPath(int position, QuickInfoMode mode) const;

    KJSLint::KJSContext& m_context;
    // Not owned: the parser's tree has to outlive the assistant.
    const KJSLint::AstNode* m_root;
    const QString m_source;
};
