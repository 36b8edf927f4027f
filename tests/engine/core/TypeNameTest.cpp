// Readable type names, and the messages that use them: an empty reference names its type, and
// the field and object content set it on.
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/render/MeshRenderer.h"

namespace sample {
// Throws from every OnUpdate so that the log test has an error to look for. The nested struct is
// there to check the name of a type within a type.
struct Gate : engine::Component {
    struct Parameters {};
    void OnUpdate() override { throw engine::NullReferenceError("no target"); }
};
// Not added to a scene in these tests, so Instance() finds nothing and logs an error that names
// the type.
struct Loader : engine::SceneSingleton<Loader> {};
// An interface mixed into components, not an Object itself.
struct Pushable {
    virtual ~Pushable() = default;
};
}  // namespace sample

using namespace engine;
using testing_support::EngineTest;

// The names must match the source spelling with full qualification, including template arguments.
// std::string is the special case: it is an alias for a longer template type, yet the short name
// is expected.
TEST(TypeName, ReadsAsWrittenInCode) {
    const struct {
        std::string got, want;
    } cases[] = {
        {TypeName<int>(), "int"},
        {TypeName<sample::Gate>(), "sample::Gate"},
        {TypeName<sample::Gate::Parameters>(), "sample::Gate::Parameters"},
        {TypeName<MeshRenderer>(), "engine::MeshRenderer"},
        {TypeName<Ref<sample::Gate>>(), "engine::Ref<sample::Gate>"},
        {TypeName<std::string>(), "std::string"},
        {TypeName(std::type_index(typeid(sample::Pushable))), "sample::Pushable"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TypeName, OfAnObjectIsItsDynamicType) {
    Engine engine;
    // The reference is declared as Component, but typeid on a polymorphic object yields the type
    // it was created with, so the name is that of the Gate.
    Component& c = engine.CreateObject("gate").AddComponent<sample::Gate>();
    EXPECT_EQ(TypeName(typeid(c)), "sample::Gate");
    engine.Shutdown();
}

class EmptyReference : public EngineTest {
protected:
    // The message of the NullReferenceError that dereferencing throws, or "" when none.
    static std::string MessageOf(const std::function<void()>& dereference) {
        // The dereference runs inside this block so that its exception can be read. Another kind
        // of exception passes through and fails the test, and the empty result of a call that does
        // not throw matches none of the expected messages.
        try {
            dereference();
        } catch (const NullReferenceError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(EmptyReference, NamesTheTypeTheFieldAndWhyItIsEmpty) {
    SceneObject& holder = Create("holder");
    // Two gates share one object so that one can be destroyed while the other remains as a live
    // target for the reassignment below.
    sample::Gate& doomed = holder.AddComponent<sample::Gate>();
    sample::Gate& kept = holder.AddComponent<sample::Gate>();
    Ref<sample::Gate> destroyed = doomed;
    Ref<SceneObject> object = Create("gone");
    // The Ref outlives its target and remembers that it once had one, which is what separates "its
    // target was destroyed" from "never set".
    engine.DestroyImmediate(*object);
    const char* site = detail::InternRefSite("Spinner.target of 'Level/Spinner'");
    Ref<sample::Gate> fromContent;
    // A site can be attached to a reference that has no target; the message then says where the
    // empty field is.
    fromContent.SetSite(site);
    // Copied while the target is still alive, so this reference later has both a site and a
    // destroyed target to report.
    Ref<sample::Gate> destroyedFromContent = destroyed;
    destroyedFromContent.SetSite(site);
    engine.DestroyImmediate(doomed);
    // The copy takes the site along, but assigning a target from code drops it. After the null
    // assignment the message therefore has no site and reads "never set", even though the
    // reference did hold a live target in between.
    Ref<sample::Gate> reassigned = fromContent;
    reassigned = &kept;
    reassigned = nullptr;

    // The dereferences are stored as functions because running them while the table is built would
    // throw before MessageOf could catch anything. Copying a Ref or converting it to a base type
    // keeps the site, while the type named is that of the Ref being dereferenced:
    // engine::Component for the converted one.
    const struct {
        const char* name;
        std::function<void()> dereference;
        std::string want;
    } cases[] = {
        {"never set", [] { (void)*Ref<sample::Gate>(); },
         "Empty reference to sample::Gate (never set)"},
        {"target destroyed", [&] { (void)destroyed->enabled(); },
         "Empty reference to sample::Gate (its target was destroyed)"},
        {"scene object destroyed", [&] { (void)object->name; },
         "Empty reference to engine::SceneObject (its target was destroyed)"},
        {"interface", [] { (void)*Ref<sample::Pushable>(); },
         "Empty reference to sample::Pushable (never set)"},
        {"left empty by content", [&] { (void)*fromContent; },
         "Empty reference to sample::Gate in Spinner.target of 'Level/Spinner' (never set)"},
        {"copied from content", [&] { (void)*Ref<sample::Gate>(fromContent); },
         "Empty reference to sample::Gate in Spinner.target of 'Level/Spinner' (never set)"},
        {"converted from content", [&] { (void)*Ref<Component>(fromContent); },
         "Empty reference to engine::Component in Spinner.target of 'Level/Spinner' (never set)"},
        {"set by content, target destroyed", [&] { (void)*destroyedFromContent; },
         "Empty reference to sample::Gate in Spinner.target of 'Level/Spinner' (its target was "
         "destroyed)"},
        {"set again by code", [&] { (void)*reassigned; },
         "Empty reference to sample::Gate (never set)"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.dereference), c.want) << c.name;
}

TEST_F(EmptyReference, SitesAreInternedOnce) {
    std::string text = "Part.peer of 'A'";
    const char* first = detail::InternRefSite(text);
    text[0] = 'X';  // the site keeps its own copy
    EXPECT_STREQ(first, "Part.peer of 'A'");
    // This compares addresses, not text: interning equal text again must return the same pointer.
    EXPECT_EQ(detail::InternRefSite("Part.peer of 'A'"), first);
}

TEST_F(EmptyReference, OtherMessagesNameTypesInPlainWords) {
    LogCapture capture;
    // An absent singleton gives an empty result and an error in the log instead of an exception.
    EXPECT_FALSE(sample::Loader::Instance());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no active sample::Loader;"));
    Create("gate").AddComponent<sample::Gate>();
    // The exception thrown in OnUpdate does not leave Step. It is logged with the hook, the type
    // and the object's name in front of its own message.
    Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OnUpdate (sample::Gate on 'gate'): no target"));
}
