/*
 * Turns a captured exception into an error number and description and shows them in an OK-only
 * exclamation box under the given title; show_warning uses the same box with a fixed text.
 */
#include "command/failure_box.h"

#include "platform/runtime/error.h"
#include "platform/screen/screen.h"

namespace command {

namespace rt = platform::runtime;
namespace scr = platform::screen;

void show_failure(std::exception_ptr failure, const std::string& title) {
    int number = 0;
    std::string description;
    try {
        // Rethrowing is how the type is found: bad_alloc is a std::exception, so it must be caught
        // before that clause or it would be reported as number 51 with its what() text.
        std::rethrow_exception(failure);
    } catch (const rt::RuntimeError& e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc&) {
        number = rt::err::kOutOfMemory;
        description = rt::error_description(number);
    } catch (const std::exception& e) {
        number = 51;
        description = e.what();
    } catch (...) {
        number = 51;
        description = rt::error_description(number);
    }
    scr::message_box(std::to_string(number) + "\r\n" + description,
                     scr::mb::kOkOnly | scr::mb::kExclamation, title);
}

void show_warning(const std::string& text, const std::string& title) {
    scr::message_box(text, scr::mb::kOkOnly | scr::mb::kExclamation, title);
}

}  // namespace command
