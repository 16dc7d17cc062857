#pragma once
// The control's 78 state properties, in declaration order (position 0..77, dispatch id
// 0x40030000 + position): the values of the host's last cursor input and the settings for
// the next one. X(name, kind) with kind I4, R8, BSTR or BOOL (16-bit, true -1).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#define TESSARK_CONTROL_PROPERTIES(X)                                                             \
    X(mcx, I4)                                                                                    \
    X(mcy, I4)                                                                                    \
    X(mcxUp, I4)                                                                                  \
    X(mcyUp, I4) X(vcx, R8) X(vcy, R8) X(vcxUp, R8) X(vcyUp, R8) X(dcx, R8) X(dcy, R8) X(dcz, R8) \
        X(dcxUp, R8) X(dcyUp, R8) X(dczUp, R8) X(gcx, R8) X(gcy, R8) X(gcz, R8) X(gcxUp, R8) X(   \
            gcyUp, R8) X(gczUp, R8) X(scx, R8) X(scy, R8) X(scz, R8) X(scxUp, R8) X(scyUp, R8)    \
            X(sczUp, R8) X(sw, I4) X(nFlags, I4) X(nFlagsUp, I4) X(key, I4) X(Str, BSTR)          \
                X(ZolwinViewName, BSTR) X(ZolwinDocName, BSTR) X(msg, BSTR) X(Snap, BOOL) X(      \
                    ButtonUp, BOOL) X(Cursor, I4) X(Rubber, I4) X(nDrag, I4) X(CursorColor, I4)   \
                    X(CursorStyle, I4) X(CursorWidth, I4) X(RubberColor, I4) X(RubberStyle, I4)   \
                        X(RubberWidth, I4) X(DragColor, I4) X(DragStyle, I4) X(DragWidth, I4)     \
                            X(sizeX, R8) X(sizeY, R8) X(x0, R8) X(y0, R8) X(x1, R8) X(y1, R8)     \
                                X(x3, R8) X(y3, R8) X(z3, R8) X(x4, R8) X(y4, R8)                 \
                                    X(z4, R8) X(bNoDoc, BOOL) X(bNoView, BOOL)                    \
                                        X(bCTRLIgnoreStrictSnap, BOOL) X(bStream, BOOL)           \
                                            X(bAutoDrag, BOOL) X(bAutoRotate, BOOL) X(FDmcx0, I4) \
                                                X(FDmcy0, I4) X(FDmcx1, I4) X(FDmcy1, I4)         \
                                                    X(FDmcx2, I4) X(FDmcy2, I4) X(FDgcx0, R8)     \
                                                        X(FDgcy0, R8) X(FDgcx1, R8) X(FDgcy1, R8) \
                                                            X(FDgcx2, R8) X(FDgcy2, R8)

namespace control {

class ZolOptCmd120;

enum class PropKind : uint8_t { I4, R8, BSTR, BOOL };

// One property: its name, kind, and the member of the control that holds it.
struct PropertyInfo {
    const char* name;
    PropKind kind;
    int32_t ZolOptCmd120::*i4 = nullptr;
    double ZolOptCmd120::*r8 = nullptr;
    std::string ZolOptCmd120::*str = nullptr;
    int16_t ZolOptCmd120::*b = nullptr;
};

constexpr int kPropertyCount = 78;

std::span<const PropertyInfo> properties();
// Position of a property (exact name first, then ASCII case-insensitive); -1 when unknown.
int property_position(std::string_view name);

}  // namespace control
