// A game at rest costs no heap: logged in against the loopback server, the screen the run waits on
// is drawn frame after frame (as the terminal presenter does) while the live heap is counted. Every
// allocation of this program goes through the counting operators below.

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "app/title_fixture.h"
#include "platform/term/renderer.h"
#include "platform/term/screen.h"

namespace {

// Constant initialisation sets these counters before any dynamic initialiser runs, so an
// allocation made before main is counted correctly. Relaxed order is enough because they are plain
// tallies that guard no other data.
std::atomic<int64_t> g_liveBlocks{0};
std::atomic<int64_t> g_liveBytes{0};
// Only ever rises, since a free does not take anything off it. It measures churn, while the two
// counters above measure what is still held.
std::atomic<int64_t> g_allocations{0};

// Alignment 0 means the default of malloc. A request for 0 bytes becomes 1, because malloc(0) may
// return null and that would be taken for exhausted memory.
void* Counted(std::size_t size, std::size_t alignment = 0) {
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // (100 + 63) / 64 * 64 = 128.
    void* block = alignment == 0 ? std::malloc(size)
                                 : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (block == nullptr) throw std::bad_alloc();
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    // Counts the usable size, not the requested one, because a plain delete knows only the
    // pointer. Uncounted reads the same figure back, so each block adds and removes equal amounts.
    g_liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Uncounted(void* block) noexcept {
    if (block == nullptr) return;
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    // The size has to be read before the free; afterwards the block may no longer be queried.
    g_liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* block) noexcept { Uncounted(block); }
void operator delete[](void* block) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { Uncounted(block); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form must report failure as null. An exception leaving a noexcept function would end
    // the program.
    try {
        return Counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Uncounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Uncounted(block); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Counted(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Counted(size, static_cast<std::size_t>(alignment));
}
// free also takes blocks from aligned_alloc, so aligned deletes need no path of their own.
void operator delete(void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }

namespace qel::testing {
namespace {

class IdleHeapTest : public TitleTest {
  protected:
    struct Heap {
        int64_t blocks, bytes, allocations;
    };
    // Three separate loads, not one atomic snapshot: an allocation on another thread in between
    // can show in one figure and not in another.
    static Heap Now() { return {g_liveBlocks.load(), g_liveBytes.load(), g_allocations.load()}; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ui.StepFrames(1);
            renderer.Render(ui.GetScene(), screen);
        }
    }

    platform::term::Renderer renderer;
    platform::term::Screen screen{80, 24};
};

TEST_F(IdleHeapTest, TheScreenAtRestHoldsTheHeapFrameAfterFrame) {
    StartServer();
    Launch();
    UntilTitleStops();
    // A fatal assertion inside the helper only returns from the helper; this wrapper ends the test
    // too, so the wrong screen is not measured.
    ASSERT_NO_FATAL_FAILURE(TouchToStart());
    // Whatever the screen sets up when it opens (caches, a first layout) settles first; the heap
    // may then shrink as late frees land, but never grows, window after window.
    Frames(120);
    constexpr int kFrames = 600;
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        const Heap before = Now();
        Frames(kFrames);
        const Heap after = Now();
        // Churn is printed but not judged. 1800 allocations over 600 frames print as 3.0 and still
        // pass if as many blocks were freed.
        const double perFrame = static_cast<double>(after.allocations - before.allocations) / kFrames;
        std::printf("at rest: %+lld live blocks, %+lld bytes over %d frames; %.1f allocations a frame\n",
                    static_cast<long long>(after.blocks - before.blocks),
                    static_cast<long long>(after.bytes - before.bytes), kFrames, perFrame);
        // Both figures are needed: swapping a block for a larger one leaves the block count equal
        // and raises only the bytes.
        EXPECT_LE(after.blocks, before.blocks);
        EXPECT_LE(after.bytes, before.bytes);
    }
}

}  // namespace
}  // namespace qel::testing
