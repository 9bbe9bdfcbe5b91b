#pragma once

#include <string>
#include <string_view>

namespace brixel::host {

// Content type served for a file path, chosen by its extension.
std::string content_type_for(std::string_view path);

}  // namespace brixel::host
