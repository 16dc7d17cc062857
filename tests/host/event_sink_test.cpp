// The host's event sink: a default answer that replaces or drops answers while it runs (its
// own included, or all of them as the host goes away), directly or from an event it causes,
// runs to its end with what it holds intact, and the next event finds the answers in force.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/event_sink.h"

using host::EventArgs;
using host::EventSink;
using platform::com::DispId;
using platform::com::Variant;

namespace {

constexpr DispId kFirst = 10, kSecond = 11;

void fire(EventSink& sink, DispId id, int32_t& answer) {
    Variant arg = Variant::ref(answer);
    sink.Invoke(id, platform::com::DISPATCH_METHOD, std::span<Variant>(&arg, 1), nullptr,
                nullptr);
}

}  // namespace

TEST(EventSink, AnAnswerThatChangesTheAnswersRunsToItsEnd) {
    struct Case {
        const char* what;
        // What the first answer does to the answers while it runs.
        std::function<void(EventSink&)> change;
        // The answers to the first and the second event afterwards (-1: none).
        int32_t first_after, second_after;
    };
    const Case cases[] = {
        {"replaces itself",
         [](EventSink& s) { s.set_default(kFirst, [](EventArgs a) { a.i4(0) = 2; }); }, 2, -1},
        {"drops itself", [](EventSink& s) { s.clear_default(kFirst); }, -1, -1},
        {"is detached with all the others", [](EventSink& s) { s.detach(); }, -1, -1},
        {"replaces itself from an event it causes",
         [](EventSink& s) {
             s.set_default(kSecond, [&s](EventArgs a) {
                 s.set_default(kFirst, [](EventArgs b) { b.i4(0) = 3; });
                 a.i4(0) = 30;
             });
             int32_t second = 0;
             fire(s, kSecond, second);
             EXPECT_EQ(second, 30);
         },
         3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sink = EventSink::create();
        sink->set_recording(false);
        std::vector<std::string> seen;
        // The answer holds a text on the heap and reads it after the change: had the change
        // freed the answer, the text would be gone (the address sanitizer tells).
        const std::string held(64, 'x');
        sink->set_default(kFirst, [&sink, &c, &seen, held](EventArgs a) {
            c.change(*sink);
            seen.push_back(held);
            a.i4(0) = 1;
        });
        int32_t answer = 0;
        fire(*sink, kFirst, answer);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(seen, std::vector<std::string>{held});
        int32_t first = -1, second = -1;
        fire(*sink, kFirst, first);
        fire(*sink, kSecond, second);
        EXPECT_EQ(first, c.first_after);
        EXPECT_EQ(second, c.second_after);
    }
}
