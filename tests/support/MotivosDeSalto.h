#pragma once
// The reasons a test may skip (GTEST_SKIP() << reason), which the README lists:
// each says this machine cannot show what the test judges. A case skipped for any
// other reason fails its program (TestMain.cpp), as does one GoogleTest skipped
// because its test suite's set-up failed: neither tested anything, and neither is
// this machine's doing.
#include <string_view>

// How a listed reason begins; the rest says the particulars.
inline constexpr std::string_view kMotivosDeSalto[] = {
    // No X display: the tests that judge what a real display shows (PantallaX.h).
    "no X server",
    "no window manager",
    "not on an X display",
    // A printer on this machine: the label and sheet tests would print on it.
    "this machine has a printer",
    // Qt without a TLS backend: the HTTPS tests.
    "no TLS backend",
    // No right to mount here: the test of a database file mounted alone onto another path.
    "no bind mount on this machine",
};

// Whether the text of a skip (as GTEST_SKIP() << gave it) is one of those.
inline bool MotivoDeSaltoListado(std::string_view motivo)
{
    for (const std::string_view m : kMotivosDeSalto)
        if (motivo.substr(0, m.size()) == m)
            return true;
    return false;
}
