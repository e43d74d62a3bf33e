/*
 * Tests how the analysis describes values whose types a host declares. ShapeService declares one
 * global, shape, and its GetTypeInfo leads from a type id to the function that declares that
 * type's members. The environment and context are built on this service, and the test resolves
 * dotted paths such as shape.Fill in the global scope and compares their descriptions.
 */
#include "analysis/assist/host_environment.h"
#include "analysis/inference/context.h"
#include "analysis/inference/evaluation.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace KJSLint;

namespace {

constexpr int kShape = 0x100;
// Declarations that carry this id refer to the type whose members declareColour lists.
constexpr int kColour = 0x101;

void declareShape(void*, const JSContextEnv&, JSApiGetter&, JSApiSetter&, JSApiMethod&, IJSPropertyList* list)
{
    // Declared without a type, which is why the test expects a question mark for it.
    list->AddValue(u"Sides", MemberKind::ReadOnly, 1, 0);
    IJSPropertyInfo* const measure = list->AddProperty(u"Measure", MemberKind::Method, 2, 0);
    // The two named return types are expected as members of one object: { area : number, tint :
    // Colour }.
    measure->AddReturnType(VT_R8, u"area");
    measure->AddReturnTypeEx(VT_I4, kColour, u"tint");
    // The property gets no type of its own; Colour can only come from the parameter.
    list->AddProperty(u"Fill", MemberKind::ReadWrite, 3, 0)
        ->AddParamEx(VT_I4, kColour, u"value", ParamOption::Required);
    list->AddProperty(u"Ratio", MemberKind::ReadOnly, 4, 0)->SetType(VT_R4);
    list->AddProperty(u"Parent", MemberKind::ReadOnly, 5, 0)->SetType(VT_DISPATCH);
    // The optional parameter is the one that the expected description sets in italics.
    list->AddProperty(u"Paint", MemberKind::Method, 6, 0)
        ->AddParamEx(VT_I4, kColour, u"tint", ParamOption::Optional);
}

void declareColour(void*, const JSContextEnv&, JSApiGetter&, JSApiSetter&, JSApiMethod&,
                   IJSPropertyList* list)
{
    // These two names are what the test expects back as the constants of Colour, each flagged as a
    // number.
    list->AddValue(u"Red", MemberKind::ReadOnly, 1, 0);
    list->AddValue(u"Blue", MemberKind::ReadOnly, 2, 0);
}

// A script API with one global of a host type, whose members show each way of declaring one.
class ShapeService final : public IKJSAnalyzedService
{
public:
    void DeclareGlobals(IKJSProject*, IJSPropertyList* list) override
    {
        // The id is what gives shape its type name and members; Parent, which is VT_DISPATCH
        // without an id, is expected to be unknown.
        list->AddProperty(u"shape", MemberKind::ReadOnly, 1, 0)->SetTypeEx(VT_DISPATCH, kShape);
    }
    bool GetTypeInfo(int typeId, JSTypeInfo* info) override
    {
        if (typeId == kShape)
            *info = {declareShape, u"Shape"};
        else if (typeId == kColour)
            *info = {declareColour, u"Colour"};
        // For an id that is neither of the two, info stays as it came, so the caller must pass one
        // without getProperties to get false.
        return info->getProperties != nullptr;
    }

    // From here on the operations declare nothing, refuse or return null, so what the test sees of
    // the host comes from DeclareGlobals and GetTypeInfo.
    void EnumGlobals(IV8Project*, IJSPropertyList*) override {}
    bool GetGlobal(IV8Project*, const char16_t*, KJSVariant*, MemberKind*, JSApiObject*, KJSVariant*) override
    {
        return false;
    }
    bool SetGlobal(IV8Project*, const char16_t*, JSApiArguments*, KJSVariant*) override { return false; }
    bool CallGlobalFunction(IV8Project*, JSApiCall*) override { return false; }
    bool CheckArguments(const JSSignature*, JSApiArguments*, KJSVariant*) override { return false; }
    bool ReportError(HRESULT, const char16_t*, KJSVariant*) override { return false; }
    bool WrapObject(const KJSVariant*, JSApiObject*) override { return false; }
    IZYBCtorContainer* GetCtorContainer() override { return nullptr; }
    IJSHostService* GetHostService() override { return nullptr; }
};

} // namespace

TEST(HostValues, FollowTheDeclarationsOfTheirType)
{
    // Each of the three is built on the one before. As locals they are destroyed in reverse order,
    // so the service outlives the environment and the context.
    ShapeService service;
    KJSQELEnvironment environment(service);
    KJSContext context(environment, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"shape", "shape : Shape"},
        {"shape.Sides", "Sides : ?"},
        {"shape.Measure", "Measure : fn() As { area : number, tint : Colour }"},
        {"shape.Fill", "Fill : Colour"}, // a property that only its setter describes
        {"shape.Ratio", "Ratio : ?"},
        {"shape.Parent", "Parent : ?"},
        {"shape.Paint", "Paint : fn(<i>tint : Colour</i>)"},
    };
    for (const auto& [path, expected] : cases) {
        KJSObjectBase* const value = resolveDottedPath(path, *context.GetGlobalScope());
        // A path that leads nowhere, or to something that is not a property, shows up as "missing"
        // in the comparison instead of ending the test with a null pointer.
        EXPECT_EQ(value && value->asProperty() ? value->asProperty()->describe(0) : "missing", expected)
            << path;
    }
    // The ReadOnly value is expected to be fixed, the ReadWrite property not.
    EXPECT_TRUE(resolveDottedPath("shape.Sides", *context.GetGlobalScope())->asProperty()->isFixed());
    EXPECT_FALSE(resolveDottedPath("shape.Fill", *context.GetGlobalScope())->asProperty()->isFixed());

    CompletionList constants;
    // The value of Fill carries the id of its declared type, and QueryTypeInfo turns that id into
    // the list of constants. The assertion below stops the test before a null value would be used.
    const auto* const tint = asCustomPrimitive(resolveDottedPath("shape.Fill", *context.GetGlobalScope()));
    ASSERT_TRUE(tint);
    EXPECT_TRUE(context.QueryTypeInfo(tint->typeId(), constants));
    EXPECT_EQ(constants, (CompletionList{{"Red", TypeFlag::Number}, {"Blue", TypeFlag::Number}}));
}
