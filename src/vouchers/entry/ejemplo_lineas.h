#pragma once
// Example lines for the developer workbench's lines window, read from the
// database: two task lines (1:50 and 0:20 hours), three article lines of two
// families (quantities 2 and 3 of the first family, 1 of the second) with
// their type, family and available stock, and one other concept.

class GrillaLineas;

// Writes the lines from row 1 on (the grids laid out), leaving one empty
// line at the end of each grid. Raises the data component's error when a
// read fails.
void LlenaLineasEjemplo(GrillaLineas &tareas, GrillaLineas &articulos, GrillaLineas &otros);
