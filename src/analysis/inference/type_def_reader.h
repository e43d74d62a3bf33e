#pragma once

#include "analysis/inference/environment.h"

#include <QJsonObject>
#include <QMap>

namespace KJSLint {

// Reads a type-definition file: a JSON object with the globals in "!root", named definitions that they can
// share in "!define", and the members of the built-in prototypes in "!stdProto".
//
// A definition is a type, or an object with its type in "!type", the members of its instances (or the name of
// a built-in prototype) in "prototype", and its own members under their names.
//
//   Type:      "fn(" Parameter, ... ")" (" -> " Type)? | "[" Type, ... "]" | "+" Name | "?" | Name
//   Parameter: (Name "?"? ": ")? Type ("|" Type)?
//
// Whatever cannot be read gives no value, and is not reported.
class KJSTypeDefReader
{
public:
    KJSTypeDefReader(const QString& path, KJSEnvironment& environment);

    void Load();

private:
    class TypeString;

    KJSObjectBase* getNamed(const QString& word);
    KJSObjectBase* createNamed(const QString& name, const QJsonValue& definition);
    void fill(KJSObject& object, const QString& name, const QJsonValue& definition);
    void addMembers(KJSObject& object, const QJsonObject& definitions);
    KJSObjectBase* memberValue(const QString& name, const QJsonValue& definition);

    KJSObjectBase* readType(TypeString& text, const QString& name);
    void readSignature(TypeString& text, KJSFunction& function);
    KJSObjectBase* instanceOf(const QString& word);
    bool isUnusedDefine(const QString& word) const
    {
        return m_defines.contains(word) && !m_aliases.contains(word);
    }

    KJSEnvironment& m_environment;
    QJsonObject m_root;
    QJsonObject m_defines;
    QJsonObject m_stdProto;
    QMap<QString, KJSObjectBase*> m_named; // null while a name is being defined
    QMap<QString, QString> m_aliases; // a "!define" entry that is being read, and the name it is read for
    int m_depth = 0;
};

} // namespace KJSLint
