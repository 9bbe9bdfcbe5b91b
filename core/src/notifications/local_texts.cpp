#include "brixel/format/format_de.hpp"
#include "brixel/notifications/notifications.hpp"

namespace brixel::notifications {
namespace {

std::string s(std::string_view text) { return std::string(text); }

}  // namespace

std::optional<Message> activityNotification(std::string_view eventType, std::string_view protocolType,
                                            std::string_view userName, std::string_view projectName) {
  std::string name = userName.empty() ? "Jemand" : s(userName);
  if (eventType == "protocol_added" && protocolType == "problem")
    return Message{"Problem gemeldet",
                   name + " hat ein Problem" + (projectName.empty() ? "" : " bei " + s(projectName)) + " gemeldet"};
  if (eventType == "project_activated")
    return Message{"Projekt freigegeben", name + " hat \"" + s(projectName) + "\" freigegeben"};
  if (eventType == "project_completed")
    return Message{"Projekt abgeschlossen", name + " hat \"" + s(projectName) + "\" abgeschlossen"};
  return std::nullopt;
}

Message wareneingangNotification(std::string_view status, std::string_view supplier) {
  std::string from = supplier.empty() ? "Unbekannter Lieferant" : s(supplier);
  if (status == "beanstandung") return {"Wareneingang: Beanstandung", from + " — Material beanstandet"};
  return {"Neuer Wareneingang", "Lieferung von " + from + " eingebucht"};
}

std::optional<Message> lowStockNotification(std::string_view article, double stock, std::optional<double> minimum) {
  if (!minimum || !(stock < *minimum)) return std::nullopt;
  return Message{"Mindestbestand unterschritten", s(article) + ": " + format::formatNumberDE(stock, 2) +
                                                      " vorhanden (Min: " + format::formatNumberDE(*minimum, 2) + ")"};
}

Message contactRequestNotification(std::string_view company, std::string_view contactName) {
  return {"Neue Kundenanfrage", !company.empty() ? s(company) : !contactName.empty() ? s(contactName) : "Neuer Kontakt"};
}

Message newOrganizationNotification(std::string_view name) {
  return {"Neuer Betrieb", name.empty() ? "Ein neuer Betrieb wurde registriert" : s(name)};
}

}  // namespace brixel::notifications
