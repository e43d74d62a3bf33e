/*
 * Declares the project module that holds code: a text document, the functions found in it and a
 * parser for its syntax tree. Document and function list are made with the module and never
 * replaced, while the parser comes into being on first use and is shared with callers. An edit
 * reaches the module through SetChanged, which only marks the tree as stale; the parsing waits
 * until someone asks for the result.
 */
#pragma once

#include "project/function_lists.h"
#include "project/module_base.h"
#include "text/code_document.h"

class KZybModuleCode : public KZybModuleBase<IKJSModuleCode>
{
public:
    // The tag under which SaveXml writes the module.
    static constexpr char kElement[] = "codemodule";

    void Init(IKJSProject* project, const QString& name, int id, bool initFlag);

    // IKJSModuleBase
    HRESULT SetName(const char16_t* name) override;
    ModuleType GetType() override { return ModuleType::Code; }
    HRESULT Delete() override;
    HRESULT SetChanged(bool changed) override;

    // IKJSModuleCode
    const char16_t* GetCodeText() override { return Utf16(m_document->ToPlainText()); }
    IKZybCodeDocument* GetDocument() override { return m_document.get(); }
    int GetCursorLine() override;
    HRESULT SetCursorLine(int line) override;
    int GetCursorColumn() override;
    HRESULT SetCursorColumn(int column) override;
    int GetLineCount() override { return m_document->BlockCount(); }
    // Brings the list up to date through the project before returning it.
    KZybModuleFunctions* GetFunctions() override;
    IKJSFunction* GetCurrentFunction() override;
    KJSLint::AstNode* GetSyntaxTree() override;
    HRESULT GetParser(std::shared_ptr<KJSLint::KJSParserLoose>* parser) override;
    bool GetInitFlag() override { return m_initFlag; }
    ModuleFileResult LoadFromFile(QString path) override;
    HRESULT InsertCode(QString text) override;
    HRESULT InsertTextAtLine(int line, QString text) override;
    HRESULT DeleteLines(int first, int count) override;
    int FindText(int firstLine, int lastLine, int startColumn, int endColumn, const QString& text,
                 FindFlags flags) override;
    QString GetLinesText(int first, int count) override;
    int GetFunctionLineCount(const char16_t* name) override;
    int GetFunctionStartLine(const char16_t* name) override;
    std::list<const char16_t*> GetFunctionNamesAtLine(int line) override;
    int GetInsertLineBefore(const char16_t* name) override;
    HRESULT CreateFunction(const char16_t* eventName, const char16_t* objectName) override;

    // IKStoredModule, in module_code_xml.cpp
    void SaveXml(TiXmlElement& parent) override;
    bool LoadXml(const TiXmlElement& element) override;

    // The module that a project without content was given, still without text.
    bool IsEmptyDefault() { return m_initFlag && m_document->CharacterCount() <= 1; }
    // Appends an empty function in one undo step. The window's cursor, and the one returned, stand in it.
    KTextCursor AppendFunction(const QString& header, const QString& comment = {});
    // Sets the enabled break points again, from the top of the text down.
    void ReplayBreakPoints();
    // The document keeps its marks.
    void RemoveEngineBreakPoints();

private:
    // Takes null or a function that m_functions holds, because its range is read without a check.
    int FindInsertLine(IKJSFunction* function);
    // Turns a character offset in the text into a line number.
    int lineOf(int position) { return m_document->FindBlock(position).blockNumber(); }
    int drawnIn(int line);
    // Null when this module has no function of that name.
    const KZybFunctionRange* rangeOf(const char16_t* functionName);
    KJSLint::KJSParserLoose& parsed();

    const ComPtr<KZybCodeDocument> m_document = nubo::KComObject<KZybCodeDocument>::Create();
    const ComPtr<KZybModuleFunctions> m_functions = nubo::KComObject<KZybModuleFunctions>::Create();
    std::shared_ptr<KJSLint::KJSParserLoose> m_parser; // made on first use
    // True from the start, so that the first request parses. SetChanged(true) sets it and parsed()
    // clears it.
    bool m_reparse = true;
    // Given once in Init. Alone it does not mean that the module is still empty; IsEmptyDefault
    // also looks at the text.
    bool m_initFlag = false;
};
