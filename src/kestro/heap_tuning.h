// Heap settings for programs that work through many files on several threads.
#pragma once

// Keeps freed memory for reuse instead of giving it back after each file, asks the system
// for memory in larger steps, and serves blocks up to 32 MB from the heap rather than from
// mappings of their own. Every mapping made, changed or given back takes the
// process's address-space lock, which the page faults of all threads wait for: a folder
// converted on all cores otherwise spends a good part of its time waiting there. Call
// once at start-up, before any thread starts; false when the C library refuses a setting.
bool KeepHeapForManyFiles();
