#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace brixel::secrets {

// The value of environment variable `env_name` if set; otherwise the file `name`
// in `data_dir`, created with owner-only permissions from `generate` on first use.
std::string load_or_create(const std::filesystem::path& data_dir, const std::string& name,
                           const char* env_name, const std::function<std::string()>& generate);

// 46 characters in four underscore-separated groups: "brixel_publishable_<16>_<10>".
std::string new_publishable_key();
std::string new_signing_secret();

}  // namespace brixel::secrets
