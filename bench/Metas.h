#pragma once
// The goals a benchmark judges its figures by. Each goal is printed on the line of
// its figure, "(goal: at most N)", and one that was missed is marked there,
// "MISSED", and counted: the benchmark's last line says how many were missed, and
// it exits with 1 when any was (0 when every goal was met). The figures are ratios
// of two ways of doing the same work measured side by side in one run, so a busy
// machine moves them less than it moves the times; a goal missed on a busy
// machine is measured again on a quiet one before it is read as a fault.
#include <cstdio>
#include <string>

namespace bench {

class Metas {
public:
    // The goal's text for a figure of `valor` that should be at most `maximo`.
    std::string hasta(double valor, double maximo)
    {
        ++m_total;
        char texto[64];
        std::snprintf(texto, sizeof texto, "(goal: at most %g)", maximo);
        if (valor <= maximo)
            return texto;
        ++m_fallidas;
        return std::string(texto) + "  MISSED";
    }

    // The closing line, and the exit code.
    int fin() const
    {
        if (m_fallidas > 0)
            std::printf("goals missed: %d of %d\n", m_fallidas, m_total);
        else
            std::printf("every goal met (%d)\n", m_total);
        return m_fallidas > 0 ? 1 : 0;
    }

private:
    int m_total = 0;
    int m_fallidas = 0;
};

} // namespace bench
