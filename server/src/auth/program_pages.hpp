#pragma once
#include "http/types.hpp"

namespace brixel::auth {

// A mail client's browser cannot open the desktop program's brixel: addresses, so a mail
// link meant for the program ends on one of these small pages of the server instead.
enum class ProgramPage { confirmed, enter_code, invalid, too_many };

http::Response program_page(const http::Request& request, ProgramPage page);

}  // namespace brixel::auth
