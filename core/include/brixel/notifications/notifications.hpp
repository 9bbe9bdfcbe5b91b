#pragma once
// Texts of the notifications: push messages to colleagues (built by the server) and the
// local notifications the app raises for changes it sees in the feed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::notifications {

struct Message {
  std::string title;
  std::string body;
};

// Push messages, one function per sender; those of absences are the absences area's texts.
Message kolonnePush(std::string_view name, double hours, std::string_view site);
// `date` as "YYYY-MM-DD" is shown as "05.01.2026".
Message stundenPush(std::string_view editor, bool created, std::string_view date, std::string_view site);
// The text is sent trimmed.
Message reminderPush(std::string_view sender, std::string_view text);
Message wareneingangPush(std::string_view receiver, std::string_view supplier, long long positions,
                         std::string_view project);
// The first three article names, then " (+n)" for the rest.
Message beanstandungPush(std::string_view supplier, const std::vector<std::string>& articles);

// Characters of a reminder: what one push message carries with room for title and framing.
inline constexpr std::size_t REMINDER_TEXT_MAX = 500;
// Why a reminder text cannot be sent, or nothing.
std::optional<std::string> reminderTextFehler(std::string_view text);
// A push message whose encoded form exceeds what one message carries.
inline constexpr std::string_view PUSH_ZU_LANG = "Die Nachricht ist zu lang für eine Push-Nachricht.";

inline constexpr std::string_view DEFAULT_REMINDER_TEMPLATES[] = {
    "Erfasse noch deine Stunden.", "Bitte trage deine Stunden nach.", "Deine Stunden für diese Woche fehlen noch."};

// Local notifications. A colleague's activity raises one only for reported problems and
// released or completed projects.
std::optional<Message> activityNotification(std::string_view eventType, std::string_view protocolType,
                                            std::string_view userName, std::string_view projectName);
Message wareneingangNotification(std::string_view status, std::string_view supplier);
// Only below a minimum; an article without one raises nothing.
std::optional<Message> lowStockNotification(std::string_view article, double stock, std::optional<double> minimum);
Message contactRequestNotification(std::string_view company, std::string_view contactName);
Message newOrganizationNotification(std::string_view name);

}  // namespace brixel::notifications
