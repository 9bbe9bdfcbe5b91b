#pragma once
#include <cstddef>
#include <set>
#include <string>

#include "api/caller.hpp"

// The buckets of the object store and who may do what in them.
namespace brixel::storage {

enum class Owner {
  organization,  // keys begin with the caller's organisation id
  user,          // keys begin with the caller's user id
  platform,      // administration console: platform operators only
};

enum class Action { put, get, remove, list, remove_prefix };

struct Bucket {
  std::string name;
  Owner owner;
  std::size_t max_bytes;
  std::set<std::string> content_types;
};

const Bucket* find_bucket(std::string_view name);

// The first key segment the caller's objects in `bucket` live under; empty when none.
std::string owner_segment(const Bucket& bucket, const api::Caller& caller);

bool allowed(const Bucket& bucket, Action action, const api::Caller& caller);

// "image/jpeg; charset=x" → "image/jpeg".
std::string media_type(std::string_view content_type);

}  // namespace brixel::storage
