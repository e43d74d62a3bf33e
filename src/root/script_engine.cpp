/*
 * Gives callers the root's engine through its internal interface, loading it if needed.
 */
#include "core/internals.h"

#include <zodar/engine.h>

IV8Engine* GetScriptEngine(IKJSIDE& ide)
{
    return Internals(ide).GetEngine();
}
