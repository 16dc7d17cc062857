#pragma once
// ZolOptModule120: the control's library-wide state, shared by every instance of the
// control in the process — the host version string, the shared working record and the
// record array of complex entities — and the placement of dialogs at the mouse cursor.
#include <cstdint>
#include <string>
#include <vector>

#include "control/mpz_class.h"
#include "platform/com/variant.h"

namespace control {

class ZolOptCmd120;

// A reference that creates a fresh, cleared record whenever it is used while empty.
class AutoRecord {
  public:
    MPZ_Class& operator*() { return *ensure(); }
    MPZ_Class* operator->() { return ensure(); }
    // The record (created when absent), held for as long as the caller keeps the pointer:
    // what a request uses across an event.
    platform::com::ComPtr<MPZ_Class> hold() { return platform::com::ComPtr<MPZ_Class>(ensure()); }
    bool exists() const { return static_cast<bool>(rec_); }
    // Lets go of the record (the next use creates a new one).
    void reset() { rec_.reset(); }
    void set(platform::com::ComPtr<MPZ_Class> rec) { rec_ = std::move(rec); }

  private:
    MPZ_Class* ensure() {
        if (!rec_) rec_ = MPZ_Class::create();
        return rec_.get();
    }
    platform::com::ComPtr<MPZ_Class> rec_;
};

// The dynamic array of records with lower bound 0. Before it is first sized it has no
// elements; indexing outside it is run-time error 9.
class RecordArray {
  public:
    bool sized() const { return sized_; }
    // Re-dimensions to the indices 0..upper; every earlier element is released.
    // upper < 0 or beyond the array's limit is error 9 / 7 and leaves it unchanged.
    void redim(int32_t upper);
    // Upper bound; error 9 when never sized.
    int32_t ubound() const;
    AutoRecord& at(int32_t index);

    static constexpr int32_t kMaxUpper = 1000000;

  private:
    bool sized_ = false;
    std::vector<AutoRecord> items_;
};

namespace ZolOptModule120 {

// The host's version string, "a, b, c, d"; written by ZolInitCommand, read by every gate.
extern std::string gHostVersion;
// The shared working record through which every record-sized request travels.
extern AutoRecord gSharedMPZ;
// The sub-records of one complex entity.
extern RecordArray gMPZArray;

// Reads the complex entity whose first record is at n into gMPZArray, one element per kept
// sub-record (kinds 254 and 255 are dropped); returns how many were kept. The first
// record's data count sizes the array: a negative count or one above
// RecordArray::kMaxUpper is refused with error 6 and leaves the array as it was.
int32_t ReadComplexEntity(ZolOptCmd120& control, int32_t& n);
// Appends gMPZArray's sub-records to the drawing as one complex entity (kinds 2 and 10
// take one data slot, 4 two); returns the first record's position, or -1 when a walked
// element has another kind (nothing is sent) or the host refuses the first record
// (nothing more is sent).
int32_t WriteComplexEntity(ZolOptCmd120& control);

// Cursor position in twips; returns the platform call's result (non-zero on success) as a
// 32-bit variant; on failure the position used is (0, 0).
platform::com::Variant GetCursorPosTwips(platform::com::Variant& X, platform::com::Variant& Y);
// The top-left position (twips) that anchors a dialog of the given size at the cursor by
// one of nine modes, kept inside the full-screen client area.
void GetFormPosAtCursor(double width, double height, platform::com::Variant& X,
                        platform::com::Variant& Y, const platform::com::Variant& mode);

}  // namespace ZolOptModule120

}  // namespace control
