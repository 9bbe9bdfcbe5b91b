#pragma once
#include "http/types.hpp"
#include "storage/storage_service.hpp"

namespace brixel::functions {

// Answers /functions/v1/<name>; the only function is "storage-sign".
http::Response handle_functions(const storage::StorageService& storage, const http::Incoming& incoming);

}  // namespace brixel::functions
