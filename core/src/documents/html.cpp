// Escaping and the date-time text shared by the documents.
#include <cctype>

#include "brixel/documents/monatsbericht.hpp"

namespace brixel::documents {

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string zeitpunktText(std::string_view local) {
  // YYYY-MM-DDTHH:MM
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd";
  if (local.size() < shape.size()) return "";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = local[i];
    const bool ok = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0
                    : shape[i] == 'T' ? (c == 'T' || c == ' ')
                                      : c == shape[i];
    if (!ok) return "";
  }
  const int month = std::stoi(std::string(local.substr(5, 2)));
  const int day = std::stoi(std::string(local.substr(8, 2)));
  const int hour = std::stoi(std::string(local.substr(11, 2)));
  const int minute = std::stoi(std::string(local.substr(14, 2)));
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return "";
  std::string out;
  out.append(local.substr(8, 2)).append(".").append(local.substr(5, 2)).append(".").append(local.substr(0, 4));
  out.append(", ").append(local.substr(11, 5));
  return out;
}

}  // namespace brixel::documents
