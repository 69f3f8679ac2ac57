#pragma once
// One pool of worker threads for the whole process, sized to the machine's cores, for work that
// splits into independent parts (decoding a long result). The calling thread takes parts too, so a
// job never waits for a free worker and a job started from a worker cannot deadlock; twenty jobs at
// once share the same few workers instead of starting threads of their own.
#include <functional>

namespace ormel {

// Runs part(0) .. part(parts - 1) on the calling thread and on free workers of the pool, and
// returns when every part has run; the first exception of a part is rethrown here.
void RunParts(int parts, const std::function<void(int)>& part);

// The number of worker threads of the pool: one fewer than the cores, at least one.
int WorkPoolThreads();

} // namespace ormel
