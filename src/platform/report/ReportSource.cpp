/*
 * Keeps one process-wide pointer to the program's report source; installing swaps it and hands
 * back the previous one, without taking ownership of either.
 */
#include "ReportSource.h"

namespace report {

namespace {
ReportSource* g_programSource = nullptr;
}

ReportSource* installProgramSource(ReportSource* source)
{
    ReportSource* before = g_programSource;
    g_programSource = source;
    return before;
}

ReportSource* programSource()
{
    return g_programSource;
}

} // namespace report
