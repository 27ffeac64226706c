#pragma once
// The records of every label and sheet come through the program's own open
// connection (gDB), not through a log-on of their own: the log-on text the
// callers hand the launcher is kept with the print and never used to connect.

// Makes the program's connection the source of every report control. The
// connection is asked for at each print, so a report follows the program when it
// reconnects. Called once at start-up, before any print.
void InstalarFuenteReportes();
