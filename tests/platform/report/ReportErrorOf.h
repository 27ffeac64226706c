#pragma once
// The error number a call raises (0 when it raises none), and its description.
#include "platform/runtime/RuntimeError.h"
#include <functional>

inline long errorOf(const std::function<void()>& call, QString* description = nullptr)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}
