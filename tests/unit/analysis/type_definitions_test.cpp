#include "analysis/inference/context.h"
#include "analysis/inference/environment.h"
#include "analysis/inference/evaluation.h"
#include "support/files.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace KJSLint;

namespace {

// Each case is a dotted path and its type, as a project sees it.
void expectTypes(const QByteArray& file, std::initializer_list<std::pair<const char*, const char*>> cases)
{
    const ScratchFolder folder;
    KJSEnvironment environment;
    environment.AddDefinitionFile(folder.write("types.json", file));
    KJSContext context(environment, nullptr);
    for (const auto& [path, type] : cases) {
        KJSObjectBase* const value = resolveDottedPath(path, *context.GetGlobalScope());
        EXPECT_EQ(value ? value->TypeText(0) : "missing", type) << path;
    }
}

} // namespace

TEST(TypeDefinitions, DescribeGlobalsAndPrototypes)
{
    expectTypes(R"json({
        "!define": {"Shape": {"!type": "fn() -> +Shape", "prototype": {"area": "number"}}},
        "!stdProto": {"RegExp": {"source": "string"}, "Other": {"x": "number"}},
        "!root": {
            "f": "fn(s: string, r?: number|bool) -> number",
            "g": "fn(number, next: fn(x: ?) -> [string, bool], ?",
            "aDisc": "+Disc", "Disc": "Shape", "pattern": "+RegExp",
            "o": {"list": "[number]", "inner": {"x": "number"}, "!doc": "string", "same": "f"}
        }})json",
                {{"f", "fn(s : string, <i>r : boolean|number</i>) As number"},
                 {"g", "fn(arg0 : number, next : fn(x : ?), arg2 : ?)"},
                 {"Disc", "fn() As Disc"},
                 {"aDisc.area", "number"},
                 {"pattern.source", "string"},
                 {"o.list", ""},
                 {"o.inner", "inner"},
                 {"o.inner.x", "missing"},
                 {"o.!doc", "missing"},
                 {"o.same.prototype", "f.Prototype"}});
}

TEST(TypeDefinitions, MayBeCircularOrBroken)
{
    expectTypes(R"json({
        "!define": {"A": {"!type": "B"}, "B": {"!type": "A"}},
        "!root": {"a": "b", "b": "a", "c": "A", "f": "fn() -> f", "o": {"self": "o", "d": "B"}, "deep": ")json"
                    + QByteArray("fn(").repeated(100'000) + "\"}}",
                {{"a", ""},
                 {"c", ""},
                 {"f", "fn() As fn() As fn"},
                 {"o.self.self.self", "o"},
                 {"deep.x", "missing"}});
    expectTypes("{\"!root\": ", {{"a", "missing"}});
}

TEST(Prototypes, MayNameEachOther)
{
    KJSEnvironment environment;
    KJSObject* const first = environment.CreateObject("first", BuiltinId::None);
    KJSObject* const second = environment.CreateObject("second", environment.AddObject(first));
    first->setProtoId(environment.AddObject(second));
    second->SetMember("member", nullptr);

    CompletionList names;
    first->CollectMembers("m", names);
    EXPECT_EQ(names.keys(), QStringList{"member"});
    EXPECT_EQ(first->GetMember("absent"), nullptr);
}
