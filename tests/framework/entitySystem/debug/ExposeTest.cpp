/*
 * Tests Expose, a registry singleton from get_i whose entries pair an object with a getter and a
 * setter closure under a name and an id given in order from 0. encode writes each entry as
 * "id,name,value" followed by ";;", and floats also get ",s"; set(id, text) passes the text to the
 * setter of the entry with that id. destroy drops the singleton, so the next get_i builds a new
 * empty one.
 */
#include "entitySystem/debug/Expose.h"

#include "lang/Error.h"

#include <gtest/gtest.h>

namespace
{

using entitySystem::debug::Expose;
using entitySystem::debug::ExposeObject;

struct Tuning
{
    bool god = false;
    double gravity = 9.5;
    int32_t speed = 12;
    std::string label = "crab";
};

// Every test starts with a fresh registry.
class ExposeTest : public ::testing::Test
{
protected:
    // The registry lives for the whole process, so it is destroyed on both sides of each test to
    // keep entries from leaking between tests.
    void SetUp() override { Expose::get_i()->destroy(); }
    void TearDown() override { Expose::get_i()->destroy(); }

    std::shared_ptr<Tuning> tuning = std::make_shared<Tuning>();

    // Entries keep their object as shared_ptr<void>; the closures cast it back to Tuning.
    static Tuning& of(const std::shared_ptr<void>& object) { return *std::static_pointer_cast<Tuning>(object); }

    void registerAll(Expose& expose)
    {
        // Registration order gives god id 0, gravity 1, speed 2 and label 3.
        expose.addBool(
            tuning, "god", [](const auto& o) -> ExposeObject::Value { return of(o).god; },
            [](const auto& o, const std::string& text) { of(o).god = text == "true"; });
        expose.addFloat(
            tuning, "gravity", [](const auto& o) -> ExposeObject::Value { return of(o).gravity; },
            [](const auto& o, const std::string& text) { of(o).gravity = std::stod(text); });
        expose.addInt(
            tuning, "speed", [](const auto& o) -> ExposeObject::Value { return of(o).speed; },
            [](const auto& o, const std::string& text) { of(o).speed = std::stoi(text); });
        expose.addString(
            tuning, "label", [](const auto& o) -> ExposeObject::Value { return of(o).label; },
            [](const auto& o, const std::string& text) { of(o).label = text; });
    }
};

TEST_F(ExposeTest, EncodesEntriesInRegistrationOrderWithTheFloatMarker)
{
    auto expose = Expose::get_i();
    EXPECT_EQ(expose->encode(), "");

    registerAll(*expose);

    // The bool prints as false, the double 9.5 as 9.5 followed by the ",s" marker, the int as 12,
    // and the string as it is.
    EXPECT_EQ(expose->encode(), "0,god,false;;1,gravity,9.5,s;;2,speed,12;;3,label,crab;;");
    tuning->gravity = 3;
    // all keeps entries in registration order; toString gives only the value part, and a gravity
    // of 3 prints as 3 with no decimals.
    EXPECT_EQ(expose->all[1]->toString(), "3,s");
}

TEST_F(ExposeTest, NullValueAndUnescapedText)
{
    auto expose = Expose::get_i();
    expose->addFloat(
        nullptr, "a,b;;", [](const auto&) -> ExposeObject::Value { return std::monostate{}; },
        [](const auto&, const std::string&) {});
    expose->addString(
        nullptr, "s", [](const auto&) -> ExposeObject::Value { return std::monostate{}; },
        [](const auto&, const std::string&) {});
    // A monostate value prints as null; names are written as they are, so the ',' and ';;' inside
    // "a,b;;" appear in the output unchanged, and the float entry still gets ",s" after null.
    EXPECT_EQ(expose->encode(), "0,a,b;;,null,s;;1,s,null;;");
}

TEST_F(ExposeTest, SetReachesExactlyTheEntriesWithThatId)
{
    auto expose = Expose::get_i();
    registerAll(*expose);

    // Id 2 sets speed to 40 and id 0 sets god from "true"; ids 7 and -1 match no entry and change
    // nothing.
    expose->set(2, "40");
    expose->set(0, "true");
    expose->set(7, "99");
    expose->set(-1, "99");

    EXPECT_EQ(tuning->speed, 40);
    EXPECT_TRUE(tuning->god);
    EXPECT_EQ(tuning->gravity, 9.5);
    EXPECT_EQ(tuning->label, "crab");
}

TEST_F(ExposeTest, DestroyStartsAFreshRegistryWithIdsFromZero)
{
    auto first = Expose::get_i();
    EXPECT_TRUE(Expose::initialized);
    // Repeated get_i calls return the same instance until destroy.
    EXPECT_EQ(Expose::get_i(), first);
    registerAll(*first);

    first->destroy();
    EXPECT_FALSE(Expose::initialized);

    auto second = Expose::get_i();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->encode(), "");
    second->addInt(
        tuning, "speed", [](const auto& o) -> ExposeObject::Value { return of(o).speed; },
        [](const auto&, const std::string&) {});
    // The new registry starts its ids again at 0.
    EXPECT_EQ(second->encode(), "0,speed,12;;");
}

TEST_F(ExposeTest, MissingClosureIsAClearError)
{
    auto expose = Expose::get_i();
    // Null closures are accepted when added; the lang::Error is raised only when encode or set
    // uses them.
    expose->addInt(tuning, "speed", nullptr, nullptr);
    EXPECT_THROW(expose->encode(), lang::Error);
    EXPECT_THROW(expose->set(0, "1"), lang::Error);
}

} // namespace
