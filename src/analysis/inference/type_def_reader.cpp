/*
 * Builds values in an environment from the JSON text of type definitions. Loading takes two
 * rounds: the first makes the globals' values, functions without their signatures, and the second
 * fills in signatures and members, when the globals can already be looked up. Type texts are read
 * by recursive descent, where nested reads of one text advance the same cursor. Two members steer
 * the recursion: the aliases map a shared definition to the name it is being read for, which also
 * stops it from opening itself again, and the depth counter cuts off long nesting.
 */
#include "analysis/inference/type_def_reader.h"

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace KJSLint {
namespace {

// Of types inside types, and of names defined by names.
constexpr int kMaxDepth = 64;

// Empty when no type is written, which callers take as a plain object or no value.
QString typeOf(const QJsonValue& definition)
{
    return (definition.isObject() ? definition[u"!type"] : definition).toString();
}

// 0 for a word that is not a primitive, so the result also serves as the test.
int primitiveFlag(const QString& word)
{
    static const QHash<QString, int> flags = {{"undefined", TypeFlag::Undefined},
                                              {"bool", TypeFlag::Boolean},
                                              {"number", TypeFlag::Number},
                                              {"string", TypeFlag::String},
                                              {"symbol", TypeFlag::Symbol}};
    return flags.value(word);
}

// While the guard lives, the entry no longer counts as unused and getNamed() takes it for `name`.
// Dropping the result would end the alias at once, hence the nodiscard.
[[nodiscard]] auto scopedAlias(QMap<QString, QString>& aliases, const QString& entry, const QString& name)
{
    aliases.insert(entry, name);
    return qScopeGuard([&aliases, entry] { aliases.remove(entry); });
}

} // namespace

// A cursor in the text of a type.
class KJSTypeDefReader::TypeString
{
public:
    explicit TypeString(QString text) : m_text(std::move(text)) {}

    // Moves on only when the text matches, so alternatives can be tried one after another.
    bool eat(QStringView expected)
    {
        const bool found = QStringView(m_text).mid(m_position).startsWith(expected);
        m_position += found ? expected.size() : 0;
        return found;
    }

    QString name()
    {
        return takeWhile(
            [](QChar unit) { return unit.isLetterOrNumber() || QStringView(u"_$<>.!:").contains(unit); });
    }

    // Empty, with nothing consumed, when the parameter begins with its type.
    QString parameterName()
    {
        // "x?: number" gives "x?" and leaves the cursor at "number". In "number, string" the run
        // stops at the comma without ": ", so the cursor goes back for the type to be read.
        const int start = m_position;
        QString found = takeWhile([](QChar unit) { return !QStringView(u":,()[]").contains(unit); });
        if (eat(u": "))
            return found;
        m_position = start;
        return {};
    }

private:
    QString takeWhile(auto accepts)
    {
        const int start = m_position;
        m_position = std::find_if_not(m_text.begin() + start, m_text.end(), accepts) - m_text.begin();
        return m_text.mid(start, m_position - start);
    }

    const QString m_text;
    int m_position = 0;
};

KJSTypeDefReader::KJSTypeDefReader(const QString& path, KJSEnvironment& environment)
    : m_environment(environment)
{
    QFile file(path);
    // The sections stay empty when the file cannot be opened, and Load() then adds nothing.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    m_root = json[u"!root"].toObject();
    m_defines = json[u"!define"].toObject();
    m_stdProto = json[u"!stdProto"].toObject();
}

// Every global first gets an empty shell, so that definitions can name each other in any order.
void KJSTypeDefReader::Load()
{
    const QStringList globals = m_root.keys();
    for (const QString& name : globals)
        m_environment.GetGlobalScope()->SetMember(name, getNamed(name));

    for (const QString& type : m_stdProto.keys()) {
        if (KJSObject* const prototype = m_environment.GetObject(KJSEnvironment::BuiltinPrototypeId(type)))
            addMembers(*prototype, m_stdProto.value(type).toObject());
    }

    for (const QString& name : globals) {
        // Globals that are primitives or have no value are passed over. One defined by another
        // global's name shares that one's object, and its own members go there.
        if (KJSObject* const object = asObject(m_named.value(name)))
            fill(*object, name, m_root.value(name));
    }
}

KJSObjectBase* KJSTypeDefReader::getNamed(const QString& word)
{
    if (const int flag = primitiveFlag(word))
        return m_environment.BuiltinPrimitive(flag);

    // Inside a shared definition that is read for "Foo", the entry's own name leads to "Foo".
    const QString name = m_aliases.value(word, word);
    if (!m_named.contains(name) && m_root.contains(name)) {
        // Aliases belong to the definition that is being read. Another global's definition starts
        // without them, or a shared entry in it would wrongly lead to the outer name.
        const QScopedValueRollback ownAliases(m_aliases, {});
        // The null entry ends cycles: with "A" defined as "B" and "B" as "A", the second request
        // for "A" finds null, and both end without a value.
        m_named.insert(name, nullptr);
        m_named.insert(name, createNamed(name, m_root.value(name)));
    }
    return m_named.value(name);
}

KJSObjectBase* KJSTypeDefReader::createNamed(const QString& name, const QJsonValue& definition)
{
    const QScopedValueRollback depth(m_depth, m_depth + 1);
    if (m_depth > kMaxDepth)
        return nullptr;

    const QString type = typeOf(definition);
    TypeString text(type);
    KJSObjectBase* shell = nullptr;
    if (isUnusedDefine(type)) {
        const auto alias = scopedAlias(m_aliases, type, name);
        shell = createNamed(name, m_defines.value(type).toObject());
    } else if (type.isEmpty()) {
        shell = m_environment.CreateObject(name, BuiltinId::Object);
    } else {
        // Only the start of a function type is read here; fill() reads its parameters and result
        // later.
        shell = text.eat(u"fn(") ? m_environment.CreateFunction(name, nullptr) : readType(text, name);
    }

    // A prototype given as text must be set now rather than in fill(), because instanceOf() may
    // ask this function for its prototype while other globals are still being made.
    const ObjectId builtin = KJSEnvironment::BuiltinPrototypeId(definition[kPrototypeName].toString());
    if (KJSFunction* const function = asFunction(shell); function && builtin != BuiltinId::None)
        function->setPrototypeId(builtin);
    return shell;
}

void KJSTypeDefReader::fill(KJSObject& object, const QString& name, const QJsonValue& definition)
{
    const QScopedValueRollback depth(m_depth, m_depth + 1);
    KJSFunction* const function = asFunction(&object);
    const QString type = typeOf(definition);
    // A signature and a shared definition exclude each other here: the type text either begins
    // with "fn(" or is, as a whole, the name of an entry.
    if (TypeString text(type); function && text.eat(u"fn(")) {
        readSignature(text, *function);
    } else if (isUnusedDefine(type) && m_depth <= kMaxDepth) {
        const auto alias = scopedAlias(m_aliases, type, name);
        // The entry's members are added to the same object before the definition's own, which
        // follow below.
        fill(object, name, m_defines.value(type).toObject());
    }

    QJsonObject members = definition.toObject();
    // Taking the key out keeps it from becoming an ordinary member of the function as well. On an
    // object that is no function it stays one.
    if (function && members.contains(kPrototypeName))
        addMembers(*m_environment.GetObject(function->PrototypeId()),
                   members.take(kPrototypeName).toObject());
    addMembers(object, members);
}

void KJSTypeDefReader::addMembers(KJSObject& object, const QJsonObject& definitions)
{
    for (const QString& name : definitions.keys()) {
        // Keys with "!" are directives such as "!type", not members.
        if (!name.startsWith('!'))
            object.SetMember(name, memberValue(name, definitions[name]));
    }
}

KJSObjectBase* KJSTypeDefReader::memberValue(const QString& name, const QJsonValue& definition)
{
    const QString type = typeOf(definition);
    if (type.isEmpty())
        return definition.toObject().isEmpty() ? nullptr
                                               : m_environment.CreateObject(name, BuiltinId::Object);
    TypeString text(type);
    return readType(text, name);
}

KJSObjectBase* KJSTypeDefReader::readType(TypeString& text, const QString& name)
{
    const QScopedValueRollback depth(m_depth, m_depth + 1);
    // At the depth limit nothing is consumed, and the text after this point may then go unread.
    if (m_depth > kMaxDepth || text.eat(u"?"))
        return nullptr;
    if (text.eat(u"+"))
        return instanceOf(text.name());

    if (text.eat(u"fn(")) {
        KJSFunction* const function = m_environment.CreateFunction(name, nullptr);
        readSignature(text, *function);
        return function;
    }
    if (text.eat(u"[")) {
        // The element types are read only to move the cursor past them, so that a parameter after
        // the array is still found.
        do
            readType(text, name);
        while (text.eat(u", "));
        text.eat(u"]");
        return nullptr;
    }

    const QString word = text.name();
    // A primitive wins over an entry of the same name. An entry that is already being read goes to
    // getNamed(), which follows its alias instead of opening it again.
    if (primitiveFlag(word) || !isUnusedDefine(word))
        return getNamed(word);
    const auto alias = scopedAlias(m_aliases, word, name);
    // The entry's text has a cursor of its own; the caller's already stands after the word.
    TypeString defined(typeOf(m_defines.value(word).toObject()));
    return readType(defined, name);
}

// After the "fn(".
void KJSTypeDefReader::readSignature(TypeString& text, KJSFunction& function)
{
    if (!text.eat(u")")) {
        int index = 0;
        do {
            QString name = text.parameterName();
            const bool isOptional = name.endsWith('?');
            // Chops one character for an optional parameter and none otherwise.
            name.chop(isOptional);
            if (name.isEmpty())
                name = QStringLiteral("arg%1").arg(index);
            auto* const parameter = m_environment.Create<KJSPropertyObject>(name, readType(text, name));
            if (text.eat(u"|"))
                parameter->AddAlternative(readType(text, name));
            function.addParameter(parameter, isOptional);
            ++index;
        } while (text.eat(u", "));
        text.eat(u")");
    }
    if (text.eat(u" -> "))
        function.ret().AddAlternative(readType(text, function.name()));
}

KJSObjectBase* KJSTypeDefReader::instanceOf(const QString& word)
{
    // Built-in prototypes come first, then the prototype of a function with that name. For any
    // other word the object is still made, with no prototype.
    ObjectId protoId = KJSEnvironment::BuiltinPrototypeId(word);
    if (KJSFunction* const type = protoId == BuiltinId::None ? asFunction(getNamed(word)) : nullptr)
        protoId = type->PrototypeId();
    return m_environment.CreateObject(m_aliases.value(word, word), protoId);
}

} // namespace KJSLint
