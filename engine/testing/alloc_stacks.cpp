/*
 * Groups heap allocations by call stack in a table of fixed size. RecordStack takes the backtrace
 * of an allocation, finds or claims the slot holding that stack, and notes the slot in a journal
 * from which DiscardSinceResume can take the same amounts back. A global pointer names the live
 * recorder, a spin lock guards its table and journal, and a relaxed flag switches recording. Sites
 * and Report read the table without the lock and allocate memory themselves, so they belong after
 * Pause().
 */
#include "engine/testing/alloc_stacks.h"

#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace engine::testing {

struct AllocationStacks::Slot {
  void* frames[kDepth];
  int depth;
  long count;
  std::size_t bytes;
};

namespace {

// Frames of the recorder and the counting allocator at the top of every captured stack:
// RecordStack, RecordAllocation.
constexpr int kOwnFrames = 2;

// Claimed by the constructor and cleared under the lock by the destructor, so whoever holds the
// lock finds either a live recorder or null.
std::atomic<AllocationStacks*> activeRecorder{nullptr};
std::atomic<bool> recording{false};
std::atomic_flag tableLock = ATOMIC_FLAG_INIT;
// An allocation made inside RecordStack comes back to it on the same thread; this flag turns that
// call away before it recurses or spins on a lock its own thread holds.
thread_local bool insideRecorder = false;

bool SameStack(const void* const* a, int depthA, void* const* b, int depthB) {
  return depthA == depthB && std::equal(a, a + depthA, b);
}

/// `name` without its parameter list (what follows the first '(' outside "(anonymous namespace)").
std::string WithoutParameters(const std::string& name) {
  constexpr std::string_view kAnonymous = "(anonymous namespace)";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '(') continue;
    if (name.compare(i, kAnonymous.size(), kAnonymous) == 0) {
      // Lands on the closing parenthesis, and the loop's ++i then steps past it, so "(anonymous
      // namespace)::Foo(int)" becomes "(anonymous namespace)::Foo".
      i += kAnonymous.size() - 1;
      continue;
    }
    return name.substr(0, i);
  }
  return name;
}

/// "function at file:line" for each address of one module, through addr2line (empty when it
/// cannot run).
std::vector<std::string> Symbolise(const std::string& module, const std::vector<std::uintptr_t>& offsets) {
  std::ostringstream command;
  // With -f each address yields two lines, the function and then file:line; -C demangles the
  // function name.
  command << "addr2line -f -C -e '" << module << "'";
  for (std::uintptr_t offset : offsets) command << " 0x" << std::hex << offset;
  command << " 2>/dev/null";
  std::vector<std::string> lines;
  if (FILE* pipe = popen(command.str().c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
      std::string line(buffer);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      lines.push_back(line);
    }
    pclose(pipe);
  }
  std::vector<std::string> names;
  // Names pair with offsets by position, so 3 offsets need exactly 6 lines. Any other number
  // returns an empty list, and Report falls back to module+offset.
  if (lines.size() != offsets.size() * 2) return names;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::string where = lines[2 * i + 1];
    if (const std::size_t slash = where.rfind('/'); slash != std::string::npos) where = where.substr(slash + 1);
    names.push_back(WithoutParameters(lines[2 * i]) + " at " + where);
  }
  return names;
}

}  // namespace

void RecordStack(std::size_t size) {
  if (!recording.load(std::memory_order_relaxed) || insideRecorder) return;
  insideRecorder = true;
  void* captured[AllocationStacks::kDepth + kOwnFrames];
  const int total = backtrace(captured, AllocationStacks::kDepth + kOwnFrames);
  // A backtrace shorter than the recorder's own frames gives depth 0 instead of a pointer beyond
  // what was captured.
  void** frames = captured + std::min(total, kOwnFrames);
  const int depth = std::max(0, total - kOwnFrames);
  while (tableLock.test_and_set(std::memory_order_acquire)) {
  }
  // The recorder may have gone since the flag was tested, so the pointer read under the lock
  // decides.
  if (AllocationStacks* self = activeRecorder.load(std::memory_order_relaxed)) {
    ++self->_count;
    AllocationStacks::Slot* slot = nullptr;
    for (std::size_t i = 0; i < self->_used; ++i) {
      if (SameStack(self->_slots[i].frames, self->_slots[i].depth, frames, depth)) {
        slot = &self->_slots[i];
        break;
      }
    }
    // A stack not seen before claims the next free slot. With the table full, slot stays null and
    // the allocation is counted only as unrecorded.
    if (!slot && self->_used < self->_maxSites) {
      slot = &self->_slots[self->_used++];
      std::copy(frames, frames + depth, slot->frames);
      slot->depth = depth;
      slot->count = 0;
      slot->bytes = 0;
    }
    if (slot) {
      ++slot->count;
      slot->bytes += size;
    } else {
      ++self->_unrecorded;
    }
    if (self->_journalUsed < AllocationStacks::kJournal) {
      // The pointer difference is the slot's index; -1 tells DiscardSinceResume to lower
      // _unrecorded instead.
      self->_journal[self->_journalUsed++] = {slot ? slot - self->_slots : -1L, size};
    } else {
      ++self->_journalLost;
    }
  }
  tableLock.clear(std::memory_order_release);
  insideRecorder = false;
}

AllocationStacks::AllocationStacks(std::size_t maxSites)
    : _slots(new Slot[maxSites]), _maxSites(maxSites), _journal(new Entry[kJournal]) {
  AllocationStacks* none = nullptr;
  // Both arrays exist before the claim is tried, and a constructor that throws runs no destructor,
  // so a refused recorder must free them here.
  if (!activeRecorder.compare_exchange_strong(none, this)) {
    delete[] _slots;
    delete[] _journal;
    throw std::logic_error("only one AllocationStacks may exist at a time");
  }
  // The first backtrace() loads the unwinder, which allocates: do it now, not while recording.
  void* warm[4];
  backtrace(warm, 4);
}

AllocationStacks::~AllocationStacks() {
  Pause();
  // Taking the lock waits for a RecordStack call still writing to the table. Later calls find a
  // null pointer, so the arrays can then be deleted.
  while (tableLock.test_and_set(std::memory_order_acquire)) {
  }
  activeRecorder.store(nullptr, std::memory_order_relaxed);
  tableLock.clear(std::memory_order_release);
  delete[] _slots;
  delete[] _journal;
}

void AllocationStacks::Resume() {
  while (tableLock.test_and_set(std::memory_order_acquire)) {
  }
  // An empty journal marks the point DiscardSinceResume goes back to; totals and sites from
  // earlier recordings stay.
  _journalUsed = 0;
  _journalLost = 0;
  tableLock.clear(std::memory_order_release);
  recording.store(true, std::memory_order_relaxed);
}

void AllocationStacks::Pause() { recording.store(false, std::memory_order_relaxed); }

void AllocationStacks::DiscardSinceResume() {
  while (tableLock.test_and_set(std::memory_order_acquire)) {
  }
  // Undoes the journal entry by entry: a site with count 5, of which 2 entries of 64 bytes are
  // journaled, returns to 3 and loses 128 bytes. A slot that drops to zero keeps its stack and its
  // place in the table.
  for (std::size_t i = 0; i < _journalUsed; ++i) {
    const Entry& entry = _journal[i];
    if (entry.slot >= 0) {
      --_slots[entry.slot].count;
      _slots[entry.slot].bytes -= entry.size;
    } else {
      --_unrecorded;
    }
  }
  // Only journaled allocations are taken back. After 65546 since Resume(), 65536 are removed and
  // the other 10 stay counted, which clears _exact.
  _count -= static_cast<long>(_journalUsed);
  if (_journalLost > 0) _exact = false;
  _journalUsed = 0;
  _journalLost = 0;
  tableLock.clear(std::memory_order_release);
}

long AllocationStacks::count() const { return _count; }
long AllocationStacks::unrecorded() const { return _unrecorded; }

std::vector<AllocationStacks::Site> AllocationStacks::Sites() const {
  std::vector<Site> sites;
  sites.reserve(_used);
  for (std::size_t i = 0; i < _used; ++i) {
    const Slot& slot = _slots[i];
    if (slot.count == 0) continue;  // discarded
    sites.push_back({std::vector<void*>(slot.frames, slot.frames + slot.depth), slot.count, slot.bytes});
  }
  // Being stable, the sort leaves sites with equal counts in the order they were first seen.
  std::stable_sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
  return sites;
}

std::string AllocationStacks::Report(std::size_t top, int frames) const {
  std::vector<Site> sites = Sites();
  if (sites.size() > top) sites.resize(top);

  // Module and offset of every frame shown (a return address minus one lies in the call).
  struct Where {
    std::string module;
    std::uintptr_t offset;
  };
  std::map<void*, Where> places;
  for (const Site& site : sites) {
    for (void* address : site.frames) {
      if (places.count(address)) continue;
      Dl_info info{};
      Where where{"?", reinterpret_cast<std::uintptr_t>(address)};
      if (dladdr(address, &info) && info.dli_fname) {
        where.module = info.dli_fname;
        const auto* header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
        const bool positionIndependent = header && header->e_type == ET_DYN;
        // addr2line expects addresses relative to the load base for position-independent modules,
        // but absolute ones for a fixed-address executable. With base 0x1000, return address
        // 0x1235 becomes 0x234 once the one below is taken off too.
        if (positionIndependent) where.offset -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        where.offset -= 1;
      }
      places.emplace(address, where);
    }
  }
  // Grouping by module lets a single addr2line run resolve all of a module's addresses.
  std::map<std::string, std::vector<void*>> byModule;
  for (const auto& [address, where] : places) byModule[where.module].push_back(address);
  std::map<void*, std::string> names;
  for (const auto& [module, addresses] : byModule) {
    std::vector<std::uintptr_t> offsets;
    for (void* address : addresses) offsets.push_back(places[address].offset);
    const std::vector<std::string> symbols = module == "?" ? std::vector<std::string>{} : Symbolise(module, offsets);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      std::ostringstream fallback;
      fallback << module << "+0x" << std::hex << offsets[i];
      names[addresses[i]] = i < symbols.size() ? symbols[i] : fallback.str();
    }
  }

  // The allocator's and the standard library's frames at the top say little: start at the first
  // frame of other code (all frames when every one is such).
  const auto plumbing = [](const std::string& name) {
    return name.rfind("std::", 0) == 0 || name.rfind("operator new", 0) == 0 || name.rfind("__gnu_cxx::", 0) == 0 ||
           name.rfind("malloc", 0) == 0 || name.rfind("(anonymous namespace)::Counted", 0) == 0;
  };
  std::ostringstream out;
  // Sites() is called again because the local list may already be cut to `top`, while the header
  // line gives the full number.
  out << _count << " allocations at " << Sites().size() << " call sites" << (_unrecorded ? " (some unrecorded)" : "")
      << (_exact ? "" : " (some discarded frames kept)") << "\n";
  for (const Site& site : sites) {
    out << site.count << " allocations, " << site.bytes << " bytes:\n";
    const int depth = static_cast<int>(site.frames.size());
    int first = 0;
    while (first < depth && plumbing(names[site.frames[first]])) ++first;
    if (first == depth) first = 0;
    for (int i = first; i < std::min(depth, first + frames); ++i) out << "    " << names[site.frames[i]] << "\n";
  }
  return out.str();
}

}  // namespace engine::testing
