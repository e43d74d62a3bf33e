#pragma once

// Macros: the named functions at the top level of the code modules.
//
// Functions are derived from the code. When it has changed, the next request for a list replaces all of them,
// so hold one in a ComPtr to keep it. It keeps its own name and parameters, and finds its place in the code
// through its successor of the same name and parameters; without one it has none. Whatever these interfaces
// return is lent.

#include <com/variant.h>
#include <zodar/core_interfaces.h>
#include <zodar/tokens.h>

#include <list>

struct IKJSModuleCode;
struct IKJSProject;

// Where a function stands in its module. Both ends count as inside.
struct KZybFunctionRange
{
    bool HasOffset(int offset) const { return start.offset <= offset && offset <= end.offset; }
    bool HasLine(int line) const { return start.line <= line && line <= end.line; }

    KJSLint::Position start;
    KJSLint::Position end;       // just after the closing brace
    KJSLint::Position bodyStart; // the first statement; the opening brace when there is none
    KJSLint::Position bodyEnd;   // the end of the last statement; the end of the body when there is none
};

struct IKJSFunction : IKCoreObject
{
    static constexpr IID kIid{"18D30AF5-B37E-4462-8778-5694E74664FF"};

    // Close() closes nothing here: it makes the project forget the function's shortcut and description.

    // Both null once the module is closed.
    virtual IKJSProject* GetProject() = 0;
    virtual IKJSModuleCode* GetModule() = 0;
    virtual const char16_t* GetName() = 0;
    virtual bool HasParameters() = 0;

    // GetRange, Show and DeleteText answer S_FALSE, and the two Is…Inside false, when the code no longer
    // holds the function.
    virtual HRESULT GetRange(int* startOffset, int* endOffset) = 0;
    // Shows the editor, with the cursor in the function's body.
    virtual HRESULT Show() = 0;
    // Calls the function that the code declares under this name when it runs, whatever its parameters. The
    // `count` arguments stay the caller's; E_INVALIDARG for a negative count, or for none with a count above
    // 0. `result` may be null; the caller clears it.
    virtual HRESULT Run(VARIANT* arguments, int count, VARIANT* result) = 0;
    virtual HRESULT DeleteText() = 0;
    virtual bool IsPositionInside(int offset) = 0;
    virtual bool IsLineInside(int line) = 0;

    virtual int GetParamCount() = 0;
    // Null past the last.
    virtual const char16_t* GetParamName(int index) = 0;
    // 1 for an array pattern, 2 for a rest parameter, else 0.
    virtual int GetParamType(int index) = 0;

protected:
    ~IKJSFunction() override = default;
};

// What the two kinds of list share.
struct IKJSFuncsBase : IKCoreObjects
{
    static constexpr IID kIid{"AC04A33C-659F-4BD0-A2E4-0A9358142FE1"};

    virtual IKJSFunction* GetItem(int index) = 0;
    // Names are compared exactly. Of several in a project only the first is found, and only in its module.
    virtual IKJSFunction* FindByName(const char16_t* name) = 0;

protected:
    ~IKJSFuncsBase() override = default;
};

struct IKJSModuleFuncs : IKJSFuncsBase
{
    static constexpr IID kIid{"ADACCC3E-915B-4E4F-B68D-07E229416C85"};

    virtual IKJSModuleCode* GetCodeModule() = 0;
    virtual IKJSFunction* FindByPosition(int offset) = 0;
    // Null for a function that is not in the list.
    virtual const KZybFunctionRange* GetRange(IKJSFunction* function) = 0;
    virtual std::list<IKJSFunction*> FindAllByLine(int line) = 0;

protected:
    ~IKJSModuleFuncs() override = default;
};

struct IKJSProjFuncs : IKJSFuncsBase
{
    static constexpr IID kIid{"079C935E-CA11-418A-BF40-1A54E026C0D1"};

    virtual IKJSProject* GetProject() = 0;

protected:
    ~IKJSProjFuncs() override = default;
};
