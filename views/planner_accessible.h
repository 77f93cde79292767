#pragma once
// The year planner as a screen reader meets it: a list of the days with the interface of a
// table of the twelve months (rows, headed by the month names the window shows) by the 37 day
// columns (headed by their weekday names), each cell one day's whole block, named by its long date and the entries marked there. The cell holding
// the grid's current cell is the selected one. The grid keeps the name and description its
// window gave it.

namespace tessaryn::views {

class PlannerGrid;

// Has Qt make the table for every PlannerGrid. Installs once, however often it is called.
void InstallPlannerAccessible();

// The planner's current cell moved: the day cell holding it is now selected, and focused when
// the grid has the keyboard focus. Does nothing while no screen reader listens.
void AnnounceCurrentCell(PlannerGrid &grid);
// The planner's days and marks were built again, so every cell's name may have changed.
void AnnounceCellsRebuilt(PlannerGrid &grid);

} // namespace tessaryn::views
