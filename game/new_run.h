#pragma once
// Back to the run-wide state a fresh launch starts with: no game manager, no save record, the
// packaged settings and the initial shared data. A process normally launches once; tests and
// benchmarks play many runs in one process.
void ResetRunState();
