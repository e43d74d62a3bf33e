#pragma once

struct IKApplication;
struct IV8ScriptLoader;

// Gives the engine the sealed scripts of the resources folder. One that is missing or was altered is left
// out. `host` may be null.
void LoadBuiltinScripts(IV8ScriptLoader& loader, IKApplication* host);
