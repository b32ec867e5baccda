#pragma once
// Heap allocations made so far by this process (global operator new is replaced).
namespace bench {
long long allocation_count();
}  // namespace bench
