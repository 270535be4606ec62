// The sign rule of the one-way support release.
#include <gtest/gtest.h>

#include "mordavex/analysis_run/core/stage_sequence.h"

namespace {

using molva::mordavex::run::reactionForbidden;

TEST(ReactionForbidden, FollowsTheTableOfDirectionsAndTypes) {
    struct Case {
        int direction, type;
        double reaction;
        bool forbidden;
    };
    const Case cases[] = {
        // X and Y: type 1 may not push (R > 0), type 2 may not pull (R < 0).
        {1, 1, 2.5, true},   {1, 1, -2.5, false}, {1, 2, -2.5, true},  {1, 2, 2.5, false},
        {2, 1, 1e-9, true},  {2, 1, -1e-9, false}, {2, 2, -1e-9, true}, {2, 2, 1e-9, false},
        // Rotation: the other way round.
        {3, 1, -4, true},    {3, 1, 4, false},    {3, 2, 4, true},     {3, 2, -4, false},
        // Exactly 0 and two-way supports never.
        {1, 1, 0, false},    {2, 2, 0, false},    {3, 1, -0.0, false}, {2, 0, -7, false}, {3, 0, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reactionForbidden(c.direction, c.type, c.reaction), c.forbidden)
            << "direction " << c.direction << " type " << c.type << " reaction " << c.reaction;
}

}  // namespace
