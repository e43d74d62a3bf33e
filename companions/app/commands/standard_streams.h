#pragma once

// A descriptor among 0, 1 and 2 that the caller closed would go to the first file that the process opens,
// which would then be read as the answers or written with the output. Each closed one is taken by /dev/null,
// opened so that it behaves as the closed descriptor did: stdin at its end, stdout and stderr failing to
// write. Must run before anything opens a file. False when it could not be done.
bool OccupyClosedStandardStreams();
