#pragma once

// The modules of a project: code and forms. Objects and texts that these interfaces return are lent, unless
// an operation says otherwise. Lines and columns count from 0.

#include <zodar/core_interfaces.h>
#include <zodar/text_cursor.h>

#include <QString>

#include <list>
#include <memory>

struct IKJSFunction;
struct IKJSIDE;
struct IKJSModuleFuncs;
struct IKJSProject;
struct IKZybControlObject;
struct IKZybControlsApi;
struct IKZybFormObject;
struct IKZybModuleWindow;
struct IKZybModuleWindows;
namespace KJSLint {
struct AstNode;
class KJSParserLoose;
} // namespace KJSLint

enum class ModuleType : std::int32_t { Code = 1, Dialog = 2 };

// How reading or writing a module's file ended.
enum class ModuleFileResult : std::int32_t {
    Done = 0,
    UnknownModuleType = 1,
    FileMissing = 2,
    FileUnusable = 3, // it cannot be opened, writing it failed, or the project or module is closed
    NameEmpty = 4,
    NameInvalid = 5,
    NameTaken = 6,
    NoDialogInFile = 7,
    TextUnwritable = 8, // the module holds a lone surrogate, which UTF-8 cannot hold: nothing was written
    TextUnreadable = 9, // the form was imported, but what its file holds could not all be read as stored
};

// The rule for the names of modules and projects: trimmed, a name is not empty, does not end with "." and
// holds none of \ / : * ? " < > |. Nor does it begin or end with white space that is not trimmed: a code
// module takes the name as given, or refuses it.
ZODAR_API bool CheckName(QStringView name);

struct IKJSModuleBase : IKCoreObject
{
    static constexpr IID kIid{"5FE9436A-86FA-4809-9FCC-DE7944DFA654"};

    // GetIDE, GetProject and GetWindow answer null once the module is closed.
    virtual IKJSIDE* GetIDE() = 0;
    virtual const char16_t* GetName() = 0;
    // A name that is not available changes nothing. A code module then fails and announces NameRejected; a
    // form answers S_OK. A change of letter case alone is no change: it answers S_OK, and the name stays.
    virtual HRESULT SetName(const char16_t* name) = 0;
    virtual int GetId() = 0;
    virtual ModuleType GetType() = 0;
    virtual IKJSProject* GetProject() = 0;
    virtual HRESULT Activate() = 0;
    virtual HRESULT Delete() = 0;
    // Since the project was last compiled.
    virtual bool IsChanged() = 0;
    virtual HRESULT SetChanged(bool changed) = 0;
    virtual HRESULT SetModified(bool modified) = 0;
    // It passes CheckName(), and no module of the project has it in any letter case.
    virtual bool IsNameAvailable(const char16_t* name) = 0;
    virtual IKZybModuleWindows* GetWindows() = 0;
    // The active window, else the first; null when there is none.
    virtual IKZybModuleWindow* GetWindow() = 0;

protected:
    ~IKJSModuleBase() override = default;
};

struct IKJSModuleCode : IKJSModuleBase
{
    static constexpr IID kIid{"8DA216CD-E045-479B-80DE-2F16239ED13F"};

    // Without the final separator; valid until the text changes.
    virtual const char16_t* GetCodeText() = 0;
    virtual IKZybCodeDocument* GetDocument() = 0;

    // The cursor of GetWindow(). Without a window the getters answer -1 and the setters fail.
    virtual int GetCursorLine() = 0;
    // This line counts from 1.
    virtual HRESULT SetCursorLine(int line) = 0;
    virtual int GetCursorColumn() = 0;
    virtual HRESULT SetCursorColumn(int column) = 0;

    virtual int GetLineCount() = 0;
    virtual IKJSModuleFuncs* GetFunctions() = 0;
    // The function that the cursor stands in, or null.
    virtual IKJSFunction* GetCurrentFunction() = 0;
    // These two parse the text if it has changed. The tree is the parser's, until it parses again.
    virtual KJSLint::AstNode* GetSyntaxTree() = 0;
    virtual HRESULT GetParser(std::shared_ptr<KJSLint::KJSParserLoose>* parser) = 0;
    // True for the module that a project without content is given.
    virtual bool GetInitFlag() = 0;

    // InsertCode() with the text of a file.
    virtual ModuleFileResult LoadFromFile(QString path) = 0;
    // Above the first function; without one, after the last line of code.
    virtual HRESULT InsertCode(QString text) = 0;
    // As new lines in front of the line, or of the nearest one that exists.
    virtual HRESULT InsertTextAtLine(int line, QString text) = 0;
    // S_FALSE when there is nothing to delete.
    virtual HRESULT DeleteLines(int first, int count) = 0;
    // As KTextCursor::findRange.
    virtual int FindText(int firstLine, int lastLine, int startColumn, int endColumn, const QString& text,
                         FindFlags flags) = 0;
    virtual QString GetLinesText(int first, int count) = 0;

    // The three that take a function's name answer -1 when the module has no such function.
    virtual int GetFunctionLineCount(const char16_t* name) = 0;
    virtual int GetFunctionStartLine(const char16_t* name) = 0;
    virtual std::list<const char16_t*> GetFunctionNamesAtLine(int line) = 0;
    // The line after the function above it.
    virtual int GetInsertLineBefore(const char16_t* name) = 0;
    // Appends an empty handler for an event of an object, and leaves the cursor in it.
    virtual HRESULT CreateFunction(const char16_t* eventName, const char16_t* objectName) = 0;

protected:
    ~IKJSModuleCode() override = default;
};

// A form, which the controls library makes and stores.
struct IKJSModuleDialog : IKJSModuleBase
{
    static constexpr IID kIid{"DD06D03E-984D-4A31-84EF-295E3E358561"};

    // Both null without the controls library.
    virtual IKZybControlObject* GetFormData() = 0;
    virtual IKZybFormObject* GetFormObject() = 0;
    // Loads the form anew. The caller owns a reference to `*api`.
    virtual HRESULT GetControlsApi(IKZybControlsApi** api) = 0;
    virtual HRESULT ReleaseForm() = 0;
    virtual HRESULT ShowForm() = 0;
    virtual HRESULT ShowFormWith(int first, int second) = 0;
    virtual HRESULT NotifyControl() = 0;
    virtual HRESULT NotifyControlValue(int value) = 0;
    virtual bool IsFormBusy() = 0;
    virtual bool IsFormLoaded() = 0;
    // Null while the form is not loaded.
    virtual IKZybControlsApi* GetControlsApiObject() = 0;
    virtual int QueryForm() = 0;
    virtual int QueryFormWith(int value) = 0;

protected:
    ~IKJSModuleDialog() override = default;
};

struct IKJSModules : IKCoreObjects
{
    static constexpr IID kIid{"8D24D77C-70F2-405F-BAF1-3E48D03D0CB7"};

    virtual IKJSProject* GetOwner() = 0;
    virtual IKJSModuleBase* GetItem(int index) = 0;
    // In any letter case.
    virtual IKJSModuleBase* FindByName(const char16_t* name) = 0;
    virtual IKJSModuleBase* FindById(int id) = 0;
    // A new module with a free id and a default name; null for an unknown type.
    virtual IKJSModuleBase* AddModule(ModuleType type, bool initFlag) = 0;
    // Appends a module of this project.
    virtual bool InsertModule(IKJSModuleBase* module) = 0;

protected:
    ~IKJSModules() override = default;
};
