#pragma once

#include <zodar/core_object.h>
#include <zodar/function.h>

#include <QStringList>

#include <optional>

class KZybFunction : public KCoreObject<IKJSFunction>
{
public:
    void SetInfo(IKJSModuleCode* module, QString name, QStringList paramNames, std::vector<int> paramTypes);

    HRESULT Close() override;

    IKJSProject* GetProject() override;
    IKJSModuleCode* GetModule() override;
    const char16_t* GetName() override { return Utf16(m_name); }
    bool HasParameters() override { return !m_paramNames.isEmpty(); }
    HRESULT GetRange(int* startOffset, int* endOffset) override;
    HRESULT Show() override;
    HRESULT Run(VARIANT* arguments, int count, VARIANT* result) override;
    HRESULT DeleteText() override;
    bool IsPositionInside(int offset) override;
    bool IsLineInside(int line) override;
    int GetParamCount() override { return m_paramNames.size(); }
    const char16_t* GetParamName(int index) override;
    int GetParamType(int index) override { return isParam(index) ? m_paramTypes[index] : 0; }

protected:
    // A function that a rebuild replaces must really be closed, and must leave its shortcut to its successor.
    void FinalRelease() { KCoreObject::Close(); }

private:
    bool isParam(int index) const { return index >= 0 && index < m_paramNames.size(); }
    // It may rebuild the lists, which then let go of this function.
    std::optional<KZybFunctionRange> findRange();

    QString m_name;
    QStringList m_paramNames;
    std::vector<int> m_paramTypes;
};
