// The checks a window's tables pass at compile time, shown to reject the
// mistakes they are there for.

#include "forms/definition.h"
#include "forms/look.h"

#include <gtest/gtest.h>

#include <array>

namespace forms {
namespace {

using Kind = ControlKind;

constexpr ControlDefinition record(ControlId id, Kind kind, ControlId container = kWindow, ControlId buddy = kWindow)
{
    return {.id = id, .name = "", .kind = kind, .container = container, .buddy = buddy};
}

constexpr std::array kGood{record(1, Kind::TextBox), record(2, Kind::Label, kWindow, 1),
                           record(3, Kind::Menu),    record(4, Kind::MenuEntry, 3),
                           record(5, Kind::Frame),   record(6, Kind::Label, 5)};
static_assert(idsRunInOrder(kGood) && containersComeFirst(kGood) && buddiesAreLabels(kGood));

TEST(DefinitionChecks, RejectWhatWouldBreakTheWindowAtStart)
{
    // A short table leaves its last records empty.
    constexpr std::array<ControlDefinition, 2> shortTable{record(1, Kind::TextBox)};
    EXPECT_FALSE(idsRunInOrder(shortTable));
    EXPECT_FALSE(idsRunInOrder(std::array{record(1, Kind::TextBox), record(3, Kind::Label)}));

    EXPECT_FALSE(containersComeFirst(std::array{record(1, Kind::Label, 2), record(2, Kind::Frame)}))
        << "frame after its label";
    EXPECT_FALSE(containersComeFirst(std::array{record(1, Kind::Frame), record(2, Kind::MenuEntry, 1)}))
        << "menu entry in a frame";
    EXPECT_FALSE(containersComeFirst(std::array{record(1, Kind::MenuEntry)})) << "menu entry on the window";
    EXPECT_FALSE(containersComeFirst(std::array{record(1, Kind::Label, 9)})) << "container missing";

    EXPECT_FALSE(buddiesAreLabels(std::array{record(1, Kind::TextBox), record(2, Kind::CommandButton, kWindow, 1)}))
        << "a button names a box";
    EXPECT_FALSE(buddiesAreLabels(std::array{record(1, Kind::Label), record(2, Kind::Label, kWindow, 1)}))
        << "a label names a label";
    EXPECT_FALSE(buddiesAreLabels(std::array{record(1, Kind::Label, kWindow, 9)})) << "a label names nothing";
}

TEST(LookChecks, EveryRecordNamesOneControlOnce)
{
    constexpr std::array<ControlLook, 2> good{{{.id = 2, .rect = {}}, {.id = 1, .rect = {}}}};
    constexpr std::array<ControlLook, 2> twice{{{.id = 1, .rect = {}}, {.id = 1, .rect = {}}}};
    constexpr std::array<ControlLook, 2> unset{{{.id = 1, .rect = {}}, {}}}; // a short table
    constexpr std::array<ControlLook, 1> beyond{{{.id = 3, .rect = {}}}};
    EXPECT_TRUE(namesControlsOnce(good, 2));
    EXPECT_FALSE(namesControlsOnce(twice, 2));
    EXPECT_FALSE(namesControlsOnce(unset, 2));
    EXPECT_FALSE(namesControlsOnce(beyond, 2));
}

} // namespace
} // namespace forms
