// The editor's route drag: a stop dragged onto the map's first column, or
// past it, stays on column 1, so the route keeps its length (a stop at 0 or
// less would end the route there).
#include <gtest/gtest.h>

#include "editor/editor_select.h"
#include "testutil.h"

namespace {

TEST(RouteDrag, AStopDraggedOntoTheFirstColumnKeepsTheRoutesLength)
{
    dk_reset_world();
    ground_nme &e = GROUND_NMES[3];
    e = ground_nme{};
    e.alive = true;
    e.position = 900;
    clear_waypoints(e.waypoints);
    e.waypoints[0].px = 500;
    e.waypoints[1].px = 800;
    e.waypoints[2].px = 1200;
    // stop 1 grabbed at page column 300 with the view at 0; the pointer
    // goes to where the stop would land on these columns
    const struct { int to; double px; } cases[] = {
        {300 - 799, 1}, {300 - 800, 1}, {300 - 801, 1}, {300 - 5000, 1}, {300 - 798, 2}, {300 + 100, 900},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.to);
        e.waypoints[1].px = 800;
        grab(GRAB_STOP, 3, 1, 300, 400);
        drag_to(c.to, 400);
        release_grab();
        EXPECT_EQ(e.waypoints[1].px, c.px);
        int length = 0;
        while (length < NME_WAYPOINTS && e.waypoints[length].px > 0)
            length++;
        EXPECT_EQ(length, 3);
        EXPECT_EQ(e.waypoints[0].px, 500.0);
        EXPECT_EQ(e.waypoints[2].px, 1200.0);
    }
    e = ground_nme{};
}

} // namespace
