// Complex entities between a drawing and the record array: which kinds are kept and
// walked, the double read of the first record, the continuation bit, and the guards
// against host counts the array cannot hold and against a refused head record.
#include <climits>
#include <map>

#include "family_harness.h"
#include "platform/runtime/error.h"

using control::ZolOptModule120::gMPZArray;
using control::ZolOptModule120::gSharedMPZ;
using control_test::FamilyTest;
using platform::com::Variant;

namespace {

// Places in ZolGetData (n first) and ZolAddData (the block first, position last).
constexpr size_t kGetId = 1, kGetFlag = 2, kGetNdata = 9, kGetX1 = 13;
constexpr size_t kAddId = 0, kAddFlag = 1, kAddNdata = 8, kAddX1 = 12, kAddPosition = 58;

struct Slot {
    int32_t id;
    int32_t flag = 0;
    int32_t ndata = 0;
};

class ComplexTest : public FamilyTest {
  protected:
    void SetUp() override {
        FamilyTest::SetUp();
        gMPZArray = control::RecordArray();
        // The drawing answers ZolGetData from its slots (x1 tells the slot read);
        // ZolAddData appends at the next position unless the host is refusing.
        host.sink().override_answer(103, [this](std::span<Variant> a) {
            const int32_t n = a[0].i4_value();
            ++reads[n];
            auto it = drawing.find(n);
            if (it == drawing.end()) return;
            a[kGetId].i4_value() = it->second.id;
            a[kGetFlag].i4_value() = it->second.flag;
            a[kGetNdata].i4_value() = it->second.ndata;
            a[kGetX1].r8_value() = n;
        });
        host.sink().override_answer(104, [this](std::span<Variant> a) {
            added.push_back(
                {a[kAddId].i4_value(), a[kAddFlag].i4_value(), a[kAddNdata].i4_value()});
            added_x1.push_back(a[kAddX1].r8_value());
            a[kAddPosition].i4_value() = refuse ? -1 : next_position++;
        });
    }
    void TearDown() override {
        gMPZArray = control::RecordArray();
        FamilyTest::TearDown();
    }

    int32_t call(const char* request, int32_t n = 0) {
        std::vector<Variant> args;
        if (std::string(request) == "HostGetComplexEntity") args.push_back(Variant::ref(n));
        host.clear_events();
        return ctl->CallRequest(request, args).i4_value();
    }
    int error_of(const char* request, int32_t n = 0) {
        try {
            call(request, n);
        } catch (const platform::runtime::RuntimeError& e) {
            return e.number();
        }
        return 0;
    }
    // Fills the record array with elements of these kinds and flags, the first carrying
    // the data count.
    void set_array(std::initializer_list<Slot> slots, int32_t ndata) {
        gMPZArray.redim(static_cast<int32_t>(slots.size()));
        int32_t i = 0;
        for (const Slot& s : slots) {
            gMPZArray.at(i)->id = s.id;
            gMPZArray.at(i)->flag = s.flag;
            gMPZArray.at(i)->x1 = i;
            ++i;
        }
        gMPZArray.at(0)->ndata = ndata;
    }

    std::map<int32_t, Slot> drawing;
    std::map<int32_t, int> reads;
    std::vector<Slot> added;
    std::vector<double> added_x1;
    int32_t next_position = 500;
    bool refuse = false;
};

}  // namespace

TEST_F(ComplexTest, ReadKeepsAllButDroppedKindsAndReadsTheFirstRecordTwice) {
    drawing = {{40, {2, 0, 3}}, {41, {4}}, {42, {254}}, {43, {2}}};
    EXPECT_EQ(call("HostGetComplexEntity", 40), 2);
    EXPECT_EQ(host.event_ids(), (std::vector<platform::com::DispId>{103, 103, 103, 103}));
    EXPECT_EQ(reads[40], 2);
    EXPECT_EQ(reads[43], 0) << "only ndata slots are read";
    EXPECT_EQ(gMPZArray.ubound(), 3);
    EXPECT_EQ(gMPZArray.at(0)->id, 2);
    EXPECT_EQ(gMPZArray.at(0)->x1, 40);
    EXPECT_EQ(gMPZArray.at(1)->id, 4);
    EXPECT_EQ(gMPZArray.at(1)->x1, 41);
    EXPECT_EQ(gMPZArray.at(2)->id, 0) << "elements after the kept ones stay cleared";
    EXPECT_EQ(gSharedMPZ->id, 254) << "the shared record holds the last record read";

    // Kind 255 is dropped too, also as the first record.
    drawing = {{7, {255, 0, 2}}, {8, {10}}};
    EXPECT_EQ(call("HostGetComplexEntity", 7), 1);
    EXPECT_EQ(gMPZArray.at(0)->id, 10);
}

TEST_F(ComplexTest, ReadOfAnEntityWithoutSlots) {
    drawing = {{5, {2, 0, 0}}};
    EXPECT_EQ(call("HostGetComplexEntity", 5), 0);
    EXPECT_EQ(host.events().size(), 1u);
    EXPECT_EQ(gMPZArray.ubound(), 0);
    // A silent host: the first record reads as zeros, so nothing more is read.
    drawing.clear();
    EXPECT_EQ(call("HostGetComplexEntity", 5), 0);
    EXPECT_EQ(gMPZArray.ubound(), 0);
}

TEST_F(ComplexTest, ReadReadsTheCallersPositionAfterTheFirstRecord) {
    // The host moves the caller's n while answering the first read.
    drawing = {{60, {2}}, {61, {10}}};
    host.sink().override_answer(103, [this](std::span<Variant> a) {
        const int32_t n = a[0].i4_value();
        if (n == 1) {
            a[0].i4_value() = 60;
            a[kGetNdata].i4_value() = 2;
            a[kGetId].i4_value() = 2;
            return;
        }
        a[kGetId].i4_value() = drawing[n].id;
    });
    EXPECT_EQ(call("HostGetComplexEntity", 1), 2);
    EXPECT_EQ(gMPZArray.at(1)->id, 10);
}

TEST_F(ComplexTest, ReadRefusesCountsTheArrayCannotHold) {
    set_array({{2}, {2}}, 1);
    for (int32_t nd : {-1, INT_MIN, control::RecordArray::kMaxUpper + 1, INT_MAX}) {
        drawing = {{9, {2, 0, nd}}};
        EXPECT_EQ(error_of("HostGetComplexEntity", 9), 6) << nd;
        EXPECT_EQ(host.events().size(), 1u) << "only the first record is read";
        EXPECT_EQ(gMPZArray.ubound(), 2) << "the array stays as it was";
        EXPECT_EQ(gMPZArray.at(1)->id, 2);
    }
    // A slot position beyond the 32-bit range.
    drawing = {{INT_MAX, {2, 0, 2}}};
    EXPECT_EQ(error_of("HostGetComplexEntity", INT_MAX), 6);
}

TEST_F(ComplexTest, WriteWalksTheSlotsAndMarksContinuations) {
    // Two elements covering three slots (4 takes two); the third element is not walked.
    set_array({{2, 8}, {4, 1}, {2, 0}}, 3);
    EXPECT_EQ(call("HostAddComplexEntity"), 500);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].ndata, 3) << "the head carries the slots counted";
    EXPECT_EQ(added[0].flag, 8) << "the head keeps its flag, bit 8 included";
    EXPECT_EQ(added[1].flag, 9) << "continuations get bit 8";
    EXPECT_EQ(added_x1, (std::vector<double>{0, 1}));
    EXPECT_EQ(gMPZArray.at(1)->flag, 1) << "the element keeps its own flag";
    // Each addition stamps its own position; the head is stamped and drawn once more.
    std::vector<std::string> events;
    for (const auto& e : host.events())
        if (e.id != 104) events.push_back(control_test::show_event(e));
    EXPECT_EQ(events, (std::vector<std::string>{"127(I4& 500, I4& 1)", "127(I4& 501, I4& 1)",
                                                "127(I4& 500, I4& 1)", "118(I4& 500, I2& 1)"}));

    // Kind 10 counts one slot, 4 two: 10, 4, 10 covers four.
    added.clear();
    set_array({{10}, {4}, {10}}, 4);
    EXPECT_EQ(call("HostAddComplexEntity"), 502);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].ndata, 4);
}

TEST_F(ComplexTest, WriteOfAnUnwritableKindSendsNothing) {
    for (int32_t kind : {3, 1, 5, 254, 0}) {
        set_array({{2}, {kind}}, 2);
        EXPECT_EQ(call("HostAddComplexEntity"), -1) << kind;
        EXPECT_TRUE(host.events().empty()) << kind;
    }
}

TEST_F(ComplexTest, RefusedHeadRecordEndsTheWrite) {
    refuse = true;
    set_array({{2}, {2}, {10}}, 3);
    EXPECT_EQ(call("HostAddComplexEntity"), -1);
    EXPECT_EQ(host.event_ids(), (std::vector<platform::com::DispId>{104}))
        << "no sub-record, stamp or draw after a refused head";
}

TEST_F(ComplexTest, WriteOutsideTheArrayFailsWithSubscriptError) {
    // Never sized.
    EXPECT_EQ(error_of("HostAddComplexEntity"), 9);
    // A count that walks past the last element.
    set_array({{2}, {2}}, 5);
    EXPECT_EQ(error_of("HostAddComplexEntity"), 9);
    EXPECT_TRUE(host.events().empty());
    // A count of 0 walks nothing: the head alone, with 0 slots.
    set_array({{3}}, 0);
    EXPECT_EQ(call("HostAddComplexEntity"), 500);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].ndata, 0);
}

TEST_F(ComplexTest, ReadThenWriteRoundTrip) {
    drawing = {{10, {2, 0, 3}}, {11, {4, 2}}, {12, {254}}};
    ASSERT_EQ(call("HostGetComplexEntity", 10), 2);
    EXPECT_EQ(call("HostAddComplexEntity"), 500);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].id, 2);
    EXPECT_EQ(added[0].ndata, 3);
    EXPECT_EQ(added[1].id, 4);
    EXPECT_EQ(added[1].flag, 10);
}

TEST_F(ComplexTest, ArrayEmptiedMidwayEndsWithSubscriptError) {
    // The record array is the library's, shared by every control: another control's command
    // ends (the array shrinks to one element) while the host answers this one.
    auto other = control::ZolOptCmd120::create();
    set_array({{2}, {2}, {10}}, 3);
    host.sink().override_answer(104, [this, &other](std::span<Variant> a) {
        a[kAddPosition].i4_value() = next_position++;
        other->HostExitCommand();
    });
    EXPECT_EQ(error_of("HostAddComplexEntity"), 9);
    EXPECT_EQ(gMPZArray.ubound(), 0);

    drawing = {{1, {2, 0, 3}}, {2, {2}}, {3, {2}}};
    host.sink().override_answer(103, [this, &other](std::span<Variant> a) {
        const int32_t n = a[0].i4_value();
        a[kGetId].i4_value() = drawing[n].id;
        a[kGetNdata].i4_value() = drawing[n].ndata;
        if (++reads[n] == 2) other->HostExitCommand();
    });
    EXPECT_EQ(error_of("HostGetComplexEntity", 1), 9);
}

TEST_F(ComplexTest, EndOfThisCommandMidwayStopsAtOnce) {
    // The host ends this control's command while answering the first addition: the walk
    // stops there with error 91 and nothing more reaches the host.
    set_array({{2}, {2}, {10}}, 3);
    host.sink().override_answer(104, [this](std::span<Variant> a) {
        a[kAddPosition].i4_value() = next_position++;
        ctl->HostExitCommand();
    });
    EXPECT_EQ(error_of("HostAddComplexEntity"), 91);
    EXPECT_EQ(host.event_ids(), (std::vector<platform::com::DispId>{104, 1}));
}
