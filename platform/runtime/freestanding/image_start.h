// What a hosted program's start-up code does, for a UEFI image.
#pragma once

#include <string_view>

#include "platform/runtime/heap.h"
#include "platform/uefi/system_table.h"

// A driver stays in memory when its entry point succeeds; an application never does.
enum class ImageKind { Driver, Application };

extern Heap gHeap;

// Starts the heap, runs the static constructors, then calls `entry`. When the image is about to be
// unloaded, runs the static destructors and gives the heap back.
EFI_STATUS RunImage(EFI_STATUS (*entry)(EFI_HANDLE, EFI_SYSTEM_TABLE*), EFI_HANDLE image,
                    EFI_SYSTEM_TABLE* systemTable, ImageKind kind);

// Logs a fault from which there is no way back, and halts. Needs no memory.
[[noreturn]] void Panic(std::string_view reason);
