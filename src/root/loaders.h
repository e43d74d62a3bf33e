#pragma once

// The two libraries that the root loads at run time. Either may be missing, and then gives null.

#include <zodar/engine.h>
#include <zodar/ide.h>

ComPtr<IV8Engine> LoadEngine(IZYB& ide);
ComPtr<IKNotifyFilter> LoadMainWindow(IKJSIDE& ide);
