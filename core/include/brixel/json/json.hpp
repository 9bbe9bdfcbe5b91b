#pragma once
// Small JSON reader for stored settings texts and test tables.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::json {

struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> items;       // array elements, or object member values
  std::vector<std::string> keys;  // object member names, parallel to items

  bool isNull() const { return kind == Kind::Null; }
  bool isBool() const { return kind == Kind::Bool; }
  bool isNumber() const { return kind == Kind::Number; }
  bool isString() const { return kind == Kind::String; }
  bool isArray() const { return kind == Kind::Array; }
  bool isObject() const { return kind == Kind::Object; }

  // Member by name (last one wins), or nullptr.
  const Value* find(std::string_view key) const;
};

// Whole text as one JSON value; nothing on any syntax error or nesting deeper than 64.
std::optional<Value> parse(std::string_view text);

}  // namespace brixel::json
