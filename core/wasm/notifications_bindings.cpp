// Texts of the local notifications and the reminder rule (core/notifications).
#include <emscripten/bind.h>

#include "brixel/notifications/notifications.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// A message crosses to JS as {title, body}.
val message(const notifications::Message& m) {
  val o = val::object();
  o.set("title", m.title);
  o.set("body", m.body);
  return o;
}

// An absent message becomes null. A present one gets the same {title, body} shape.
val maybeMessage(const std::optional<notifications::Message>& m) { return m ? message(*m) : val::null(); }

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_notifications) {
  emscripten::function("notificationsConstants", optional_override([]() {
    val o = val::object();
    val templates = val::array();
    std::size_t i = 0;
    // The range-for gives no position, so a running index places each template in its core order.
    for (auto text : notifications::DEFAULT_REMINDER_TEMPLATES) templates.set(i++, std::string(text));
    o.set("DEFAULT_REMINDER_TEMPLATES", templates);
    o.set("REMINDER_TEXT_MAX", notifications::REMINDER_TEXT_MAX);
    return o;
  }));
  emscripten::function("reminderTextFehler", optional_override([](std::string text) {
    auto error = notifications::reminderTextFehler(text);
    // Null means the reminder text passes the rule. Otherwise the core's error text is returned.
    return error ? val(*error) : val::null();
  }));
  emscripten::function("activityNotification", optional_override([](std::string eventType, std::string protocolType,
                                                                     std::string userName, std::string projectName) {
    // This result can be null, because the core answers an optional here. The Wareneingang,
    // contact and organisation messages below are always built.
    return maybeMessage(notifications::activityNotification(eventType, protocolType, userName, projectName));
  }));
  emscripten::function("wareneingangNotification", optional_override([](std::string status, std::string supplier) {
    return message(notifications::wareneingangNotification(status, supplier));
  }));
  emscripten::function("lowStockNotification", optional_override([](std::string article, double stock, val minimum) {
    std::optional<double> min;
    // A minimum that is not a number, including null and undefined, becomes an absent minimum
    // rather than 0.
    if (minimum.isNumber()) min = minimum.as<double>();
    return maybeMessage(notifications::lowStockNotification(article, stock, min));
  }));
  emscripten::function("contactRequestNotification", optional_override([](std::string company, std::string contact) {
    return message(notifications::contactRequestNotification(company, contact));
  }));
  emscripten::function("newOrganizationNotification", optional_override([](std::string name) {
    return message(notifications::newOrganizationNotification(name));
  }));
}
