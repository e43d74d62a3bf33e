/*
 * Checks how application objects become script globals. Roots are grouped by the function that
 * declares their type; each group gets one global with a number from 3000 up and a COM wrapper,
 * and calls on the wrapper go to the object registered last. The test follows that path from
 * registration through declaration and wrapping to reading a property.
 */
#include "script/property_list.h"
#include "scriptapi/core/object_types.h"
#include "scriptapi/core/root_objects.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// A type whose objects are ints, and which can only be read.
template <int factor>
void declareNumber(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter&, JSApiMethod&,
                   IJSPropertyList* members)
{
    // The factor is a template argument, so the lambda captures nothing and converts to a plain
    // function pointer. Each factor also makes a separate function, and thereby a separate type.
    getter = [](bool, const JSContextEnv&, int, void* object, KJSVariant& result, JSApiObject*, KJSVariant&) {
        result.SetI4(factor * *static_cast<int*>(object));
        return S_OK;
    };
    members->AddValue(u"Value", MemberKind::ReadOnly, 0, 0);
}

} // namespace

TEST(RootObjects, AreOneGlobalForEachTypeAndForwardToTheLastObject)
{
    int numbers[] = {1, 2, 3};
    KZybApi_RootMgr roots;
    // Without a declaring function there is no type to register, and no number is used up.
    EXPECT_EQ(roots.RegisterRoot("None", nullptr, &numbers[0]), E_FAIL);
    // First and Third share a type. Third takes over the global, which keeps the place of First
    // and so the number 3000.
    roots.RegisterRoot("First", declareNumber<10>, &numbers[0]);
    roots.RegisterRoot("Second", declareNumber<20>, &numbers[1]);
    roots.RegisterRoot("Third", declareNumber<10>, &numbers[2]);

    ZybPropertyList globals;
    roots.Declare(globals);
    ASSERT_EQ(globals.members().size(), 2);
    EXPECT_EQ(globals.Find(u"Third")->id, 3000);
    EXPECT_EQ(globals.Find(u"Second")->id, 3001);

    KJSVariant wrapper;
    // With two types, 3002 is one past the last.
    EXPECT_EQ(roots.GetRootObject(3002, nullptr, wrapper), E_FAIL);
    ASSERT_EQ(roots.GetRootObject(3000, nullptr, wrapper), S_OK);
    JSApiObject type;
    ASSERT_TRUE(WrapComObject(wrapper.punkVal, &type));
    EXPECT_EQ(type.typeId, 3000);

    JSApiGetter getter = nullptr;
    JSApiSetter setter = nullptr;
    JSApiMethod method = nullptr;
    ZybPropertyList members;
    // Fills in the three handlers, which work on the wrapper and not on the number behind it.
    type.getProperties(wrapper.punkVal, {}, getter, setter, method, &members);
    EXPECT_TRUE(members.Find(u"Value"));
    KJSVariant value;
    KJSVariant error;
    EXPECT_EQ(getter(true, {}, 0, wrapper.punkVal, value, nullptr, error), S_OK);
    // Ten times the 3 of Third, not the 1 of First.
    EXPECT_EQ(value.ToI4(), 30);
    // The type sets no setter, yet the wrapper's can be called and answers with an error.
    EXPECT_EQ(setter({}, 0, wrapper.punkVal, value, error), E_FAIL);
}
