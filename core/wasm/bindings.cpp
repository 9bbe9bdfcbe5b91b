// JavaScript face of the core (embind). Dates cross as plain objects
// {year, month (1-12), day, hour, minute, second, millisecond} of local wall-clock time.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/calendar/periods.hpp"
#include "brixel/closures/closures.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/money/money.hpp"
#include "brixel/timecalc/auto_pause_rule.hpp"
#include "brixel/timecalc/clock_time.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timecalc/rounding.hpp"
#include "brixel/timecalc/stamps.hpp"

using emscripten::optional_override;
using emscripten::val;
using namespace brixel;
using calendar::LocalDateTime;

namespace {

std::string strField(const val& obj, const char* key) {
  val v = obj[key];
  return v.isString() ? v.as<std::string>() : std::string();
}

double numField(const val& obj, const char* key, double fallback) {
  val v = obj[key];
  return v.isNumber() ? v.as<double>() : fallback;
}

template <typename T, std::size_t N>
val arrayOf(const std::array<T, N>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < N; ++i) out.set(i, val(std::string(items[i])));
  return out;
}

template <std::size_t N>
val arrayOf(const std::array<int, N>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < N; ++i) out.set(i, items[i]);
  return out;
}

val ruleToVal(const timecalc::AutoPauseRule& r) {
  val o = val::object();
  o.set("enabled", r.enabled);
  o.set("afterMinutes", r.afterMinutes);
  o.set("pauseMinutes", r.pauseMinutes);
  return o;
}

std::vector<timecalc::Stamp> stampsFrom(const val& list) {
  std::vector<timecalc::Stamp> out;
  const unsigned n = list["length"].as<unsigned>();
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    val s = list[i];
    timecalc::Stamp st;
    st.startTime = strField(s, "startTime");
    st.roundedFrom = strField(s, "roundedFrom");
    st.roundedTo = strField(s, "roundedTo");
    st.pauseMin = timecalc::wholeMinutes(numField(s, "pauseMin", 0));
    st.ref = static_cast<int>(i);
    out.push_back(std::move(st));
  }
  return out;
}

// [{index, pauseMin}] in result order; index points into the caller's list.
val stampsToVal(const std::vector<timecalc::Stamp>& stamps) {
  val out = val::array();
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    val o = val::object();
    o.set("index", stamps[i].ref);
    o.set("pauseMin", stamps[i].pauseMin);
    out.set(i, o);
  }
  return out;
}

std::vector<closures::MonthClosure> closuresFrom(const val& list) {
  std::vector<closures::MonthClosure> out;
  if (!list.isArray()) return out;
  const unsigned n = list["length"].as<unsigned>();
  for (unsigned i = 0; i < n; ++i) {
    val c = list[i];
    closures::MonthClosure m;
    m.id = strField(c, "id");
    m.user_id = strField(c, "user_id");
    m.year = static_cast<int>(numField(c, "year", 0));
    m.month = static_cast<int>(numField(c, "month", 0));
    out.push_back(std::move(m));
  }
  return out;
}

val optionalDate(const std::optional<LocalDateTime>& d) { return d ? val(*d) : val::null(); }

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_core) {
  emscripten::value_object<LocalDateTime>("LocalDateTime")
      .field("year", &LocalDateTime::year)
      .field("month", &LocalDateTime::month)
      .field("day", &LocalDateTime::day)
      .field("hour", &LocalDateTime::hour)
      .field("minute", &LocalDateTime::minute)
      .field("second", &LocalDateTime::second)
      .field("millisecond", &LocalDateTime::millisecond);
  emscripten::value_object<timecalc::ClockTime>("ClockTime")
      .field("hour", &timecalc::ClockTime::hour)
      .field("minute", &timecalc::ClockTime::minute);
  emscripten::value_object<timecalc::AutoPauseRule>("AutoPauseRule")
      .field("enabled", &timecalc::AutoPauseRule::enabled)
      .field("afterMinutes", &timecalc::AutoPauseRule::afterMinutes)
      .field("pauseMinutes", &timecalc::AutoPauseRule::pauseMinutes);
  emscripten::value_object<calendar::DateRange>("DateRange")
      .field("start", &calendar::DateRange::start)
      .field("end", &calendar::DateRange::end)
      .field("label", &calendar::DateRange::label);

  emscripten::function("coreConstants", optional_override([]() {
    val o = val::object();
    o.set("ROUNDING_OPTIONS", arrayOf(timecalc::ROUNDING_OPTIONS));
    o.set("DEFAULT_ROUNDING_MINUTES", timecalc::DEFAULT_ROUNDING_MINUTES);
    o.set("DEFAULT_PAUSE_ROUNDING_MINUTES", timecalc::DEFAULT_PAUSE_ROUNDING_MINUTES);
    o.set("DEFAULT_AUTO_PAUSE_RULE", ruleToVal(timecalc::DEFAULT_AUTO_PAUSE_RULE));
    o.set("AUTO_PAUSE_AFTER_OPTIONS", arrayOf(timecalc::AUTO_PAUSE_AFTER_OPTIONS));
    o.set("AUTO_PAUSE_MINUTES_OPTIONS", arrayOf(timecalc::AUTO_PAUSE_MINUTES_OPTIONS));
    o.set("WEEKDAY_NAMES_DE", arrayOf(calendar::WEEKDAY_NAMES_DE));
    o.set("WEEKDAY_SHORT_DE", arrayOf(calendar::WEEKDAY_SHORT_DE));
    o.set("MONTH_NAMES_DE", arrayOf(calendar::MONTH_NAMES_DE));
    o.set("NONE_TEXT", std::string(format::NONE_TEXT));
    return o;
  }));

  // Net minutes and clock times
  emscripten::function("calcNetMinutes", optional_override([](std::string start, std::string end, val pause) {
    if (pause.isNumber()) return timecalc::calcNetMinutes(start, end, pause.as<double>());
    if (pause.isString()) return timecalc::calcNetMinutes(start, end, std::string_view(pause.as<std::string>()));
    return timecalc::calcNetMinutes(start, end, 0.0);
  }));
  emscripten::function("calcNetMinutesStrict", optional_override([](std::string start, std::string end, std::string pause) {
    return timecalc::calcNetMinutesStrict(start, end, pause);
  }));
  emscripten::function("calcNetMinutesPayroll", optional_override([](std::string start, std::string end, val pause) {
    return timecalc::calcNetMinutesPayroll(start, end, pause.isNumber() ? pause.as<double>() : 0.0);
  }));
  emscripten::function("parseClockTime", optional_override([](std::string text) {
    auto t = timecalc::parseClockTime(text);
    return t ? val(*t) : val::null();
  }));
  emscripten::function("parseMins", optional_override([](std::string text) { return timecalc::parseMins(text); }));
  emscripten::function("formatClockTime", &timecalc::formatClockTime);

  // Hour texts
  emscripten::function("formatHours", optional_override([](double m) {
    return timecalc::formatHours(timecalc::wholeMinutes(m));
  }));
  emscripten::function("formatBalance", optional_override([](double m) {
    return timecalc::formatBalance(timecalc::wholeMinutes(m));
  }));
  emscripten::function("formatOvertimeEstimate", &timecalc::formatOvertimeEstimate);
  emscripten::function("formatDecimalHours", &timecalc::formatDecimalHours);
  emscripten::function("formatDuration", optional_override([](double m) {
    return timecalc::formatDuration(timecalc::wholeMinutes(m));
  }));

  // Rounding
  emscripten::function("roundToInterval", optional_override([](LocalDateTime t, int step) {
    return timecalc::roundToInterval(t, step);
  }));
  emscripten::function("formatRounded", optional_override([](LocalDateTime t, int step) {
    return timecalc::formatRounded(t, step);
  }));
  emscripten::function("roundStampedPause", optional_override([](double ms, int step) {
    return timecalc::roundStampedPause(ms, step);
  }));

  // Stamps and the automatic pause
  emscripten::function("calculatePauses", optional_override([](val stamps) {
    return stampsToVal(timecalc::calculatePauses(stampsFrom(stamps)));
  }));
  emscripten::function("applyAutoPause", optional_override([](val stamps, timecalc::AutoPauseRule rule) {
    auto r = timecalc::applyAutoPause(stampsFrom(stamps), rule);
    val o = val::object();
    o.set("stamps", stampsToVal(r.stamps));
    o.set("autoApplied", r.autoApplied);
    o.set("autoMinutes", r.autoMinutes);
    return o;
  }));
  emscripten::function("autoPauseText", &timecalc::autoPauseText);
  emscripten::function("parseAutoPauseRule", optional_override([](val stored) {
    if (!stored.isString()) return timecalc::parseAutoPauseRule(std::nullopt);
    std::string s = stored.as<std::string>();
    return timecalc::parseAutoPauseRule(std::string_view(s));
  }));
  emscripten::function("autoPauseRuleToJson", &timecalc::autoPauseRuleToJson);

  // Calendar
  emscripten::function("toDateStr", optional_override([](LocalDateTime t) { return calendar::toDateStr(t); }));
  emscripten::function("formatDateDE", optional_override([](val d) {
    if (d.isString()) return calendar::formatDateDE(std::string_view(d.as<std::string>()));
    return calendar::formatDateDE(d.as<LocalDateTime>());
  }));
  emscripten::function("formatDateShort", optional_override([](LocalDateTime t) { return calendar::formatDateShort(t); }));
  emscripten::function("weekdayShort", optional_override([](LocalDateTime t) { return calendar::weekdayShort(t); }));
  emscripten::function("formatDateLongDE", optional_override([](LocalDateTime t) { return calendar::formatDateLongDE(t); }));
  emscripten::function("formatMonthYearDE", optional_override([](LocalDateTime t) { return calendar::formatMonthYearDE(t); }));
  emscripten::function("getISOWeek", optional_override([](LocalDateTime t) { return calendar::getISOWeek(t); }));
  emscripten::function("getISOWeekYear", optional_override([](LocalDateTime t) { return calendar::getISOWeekYear(t); }));
  emscripten::function("startOfDay", optional_override([](LocalDateTime t) { return calendar::startOfDay(t); }));
  emscripten::function("endOfDay", optional_override([](LocalDateTime t) { return calendar::endOfDay(t); }));
  emscripten::function("startOfWeek", optional_override([](LocalDateTime t) { return calendar::startOfWeek(t); }));
  emscripten::function("endOfWeek", optional_override([](LocalDateTime t) { return calendar::endOfWeek(t); }));
  emscripten::function("startOfMonth", optional_override([](LocalDateTime t) { return calendar::startOfMonth(t); }));
  emscripten::function("endOfMonth", optional_override([](LocalDateTime t) { return calendar::endOfMonth(t); }));
  emscripten::function("getQuarter", optional_override([](LocalDateTime t) { return calendar::getQuarter(t); }));
  emscripten::function("startOfQuarter", optional_override([](LocalDateTime t) { return calendar::startOfQuarter(t); }));
  emscripten::function("endOfQuarter", optional_override([](LocalDateTime t) { return calendar::endOfQuarter(t); }));
  emscripten::function("getDateRange", optional_override([](std::string kind, LocalDateTime t) {
    return calendar::getDateRange(kind, t);
  }));
  emscripten::function("addDays", optional_override([](LocalDateTime t, int days) { return calendar::addDays(t, days); }));
  emscripten::function("parseDateStr", optional_override([](std::string text) {
    return optionalDate(calendar::parseDateStr(text));
  }));

  // Month closures
  emscripten::function("closureKey", optional_override([](std::string userId, int year, int month) {
    return closures::closureKey(userId, year, month);
  }));
  emscripten::function("isMonthLocked", optional_override([](val list, std::string userId, val date, bool enabled) {
    auto cs = closuresFrom(list);
    if (date.isString()) return closures::isMonthLocked(cs, userId, std::string_view(date.as<std::string>()), enabled);
    return closures::isMonthLocked(cs, userId, date.as<LocalDateTime>(), enabled);
  }));
  emscripten::function("findClosureIndex", optional_override([](val list, std::string userId, int year, int month) {
    auto i = closures::findClosureIndex(closuresFrom(list), userId, year, month);
    return i ? static_cast<int>(*i) : -1;
  }));

  // German formats and money
  emscripten::function("fmtEUR", optional_override([](val amount) {
    return amount.isNumber() ? format::fmtEUR(amount.as<double>()) : format::fmtEUR(std::optional<double>());
  }));
  emscripten::function("fmtDay", optional_override([](val d) {
    if (d.isString()) return format::fmtDay(std::string_view(d.as<std::string>()));
    if (d.isNull() || d.isUndefined()) return std::string(format::NONE_TEXT);
    return format::fmtDay(d.as<LocalDateTime>());
  }));
  emscripten::function("formatDecimalComma", &format::formatDecimalComma);
  emscripten::function("roundCents", &money::roundCents);
}

// Password policy
#include "brixel/accounts/password_policy.hpp"

EMSCRIPTEN_BINDINGS(brixel_accounts) {
  emscripten::function("passwordConstants", optional_override([]() {
    val o = val::object();
    o.set("PASSWORT_MINDESTLAENGE", accounts::PASSWORT_MINDESTLAENGE);
    o.set("PASSWORT_FRIST_TAGE", accounts::PASSWORT_FRIST_TAGE);
    o.set("PASSWORT_HINWEIS", std::string(accounts::PASSWORT_HINWEIS));
    o.set("PASSWORT_PLATZHALTER", std::string(accounts::PASSWORT_PLATZHALTER));
    return o;
  }));
  emscripten::function("pruefePasswort", optional_override([](std::string passwort) {
    auto result = accounts::pruefePasswort(passwort);
    val rules = val::array();
    for (std::size_t i = 0; i < result.anforderungen.size(); ++i) {
      const auto& rule = result.anforderungen[i];
      val r = val::object();
      r.set("id", rule.id);
      r.set("text", rule.text);
      r.set("erfuellt", rule.erfuellt);
      rules.set(i, r);
    }
    val o = val::object();
    o.set("anforderungen", rules);
    o.set("erfuellt", result.erfuellt);
    o.set("fehlertext", result.erfuellt ? val::null() : val(result.fehlertext));
    return o;
  }));
}

// Password grace period, rule count line, second-factor names and code cleaning
#include "brixel/accounts/password_deadline.hpp"
#include "brixel/accounts/second_factor.hpp"
#include "brixel/calendar/iso_instant.hpp"

namespace {

accounts::PasswortFrist fristFrom(const val& o) {
  accounts::PasswortFrist f;
  f.schwach = o["schwach"].isTrue();
  f.tageUebrig = static_cast<int>(numField(o, "tageUebrig", 0));
  f.abgelaufen = o["abgelaufen"].isTrue();
  f.termin = strField(o, "termin");
  return f;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_accounts_frist) {
  emscripten::function("passwortFrist", optional_override([](val schwachSeit, LocalDateTime jetzt) {
    std::optional<LocalDateTime> since;
    if (!schwachSeit.isNull() && !schwachSeit.isUndefined()) since = schwachSeit.as<LocalDateTime>();
    auto f = accounts::passwortFrist(since, jetzt);
    val o = val::object();
    o.set("schwach", f.schwach);
    o.set("tageUebrig", f.tageUebrig);
    o.set("abgelaufen", f.abgelaufen);
    o.set("termin", f.termin);
    return o;
  }));
  emscripten::function("passwortFristText", optional_override([](val frist) {
    return accounts::passwortFristText(fristFrom(frist));
  }));
  emscripten::function("passwortFristDringend", optional_override([](val frist) {
    return accounts::passwortFristDringend(fristFrom(frist));
  }));
  emscripten::function("passwortRegelStand", optional_override([](std::string passwort) {
    return accounts::passwortRegelStand(accounts::pruefePasswort(passwort));
  }));
  emscripten::function("mfaWegName", optional_override([](std::string name, val vorhandene) {
    std::vector<std::string> taken;
    if (vorhandene.isArray()) {
      const unsigned n = vorhandene["length"].as<unsigned>();
      for (unsigned i = 0; i < n; ++i)
        if (vorhandene[i].isString()) taken.push_back(vorhandene[i].as<std::string>());
    }
    return accounts::mfaWegName(name, taken);
  }));
  emscripten::function("zweiFaktorText", &accounts::zweiFaktorText);
  emscripten::function("nurZiffern", optional_override([](std::string text, int hoechstens) {
    return accounts::nurZiffern(text, static_cast<std::size_t>(hoechstens < 0 ? 0 : hoechstens));
  }));
  emscripten::function("bereinigeWiederherstellungscode", optional_override([](std::string code) {
    return accounts::bereinigeWiederherstellungscode(code);
  }));
  emscripten::function("parseIsoInstantMs", optional_override([](std::string text) {
    auto ms = calendar::parseIsoInstantMs(text);
    return ms ? val(static_cast<double>(*ms)) : val::null();
  }));
}

// Roles, permissions and modules. Stored organisation values arrive as JSON text.
#include "brixel/permissions/permissions.hpp"

namespace {

val flagsToVal(const permissions::Flags& flags) {
  val o = val::object();
  for (const auto& [k, v] : flags) o.set(k, v);
  return o;
}

template <typename Defs>
val permissionDefs(const Defs& defs) {
  val order = val::array(), labels = val::object(), descriptions = val::object(), defaults = val::object();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    std::string key(defs[i].key);
    order.set(i, key);
    labels.set(key, std::string(defs[i].label));
    descriptions.set(key, std::string(defs[i].description));
    defaults.set(key, defs[i].fallback);
  }
  val o = val::object();
  o.set("order", order);
  o.set("labels", labels);
  o.set("descriptions", descriptions);
  o.set("defaults", defaults);
  return o;
}

val roleLabelsToVal(const permissions::RoleLabels& l) {
  val o = val::object();
  o.set("admin", l.admin);
  o.set("polier", l.polier);
  o.set("member", l.member);
  return o;
}

val textOrNull(const std::optional<std::string_view>& t) { return t ? val(std::string(*t)) : val::null(); }

permissions::Actor actor(std::string role, bool superadmin) { return {std::move(role), superadmin}; }

val stringsToVal(const std::vector<std::string>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < items.size(); ++i) out.set(i, items[i]);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_permissions) {
  emscripten::function("permissionConstants", optional_override([]() {
    val o = val::object();
    o.set("POLIER", permissionDefs(permissions::POLIER_PERMISSIONS));
    o.set("MEMBER", permissionDefs(permissions::MEMBER_PERMISSIONS));
    o.set("MEMBER_EDIT_PERMISSIONS", arrayOf(permissions::MEMBER_EDIT_PERMISSIONS));
    val modules = val::array();
    for (std::size_t i = 0; i < permissions::MODULES.size(); ++i) {
      const auto& m = permissions::MODULES[i];
      val e = val::object();
      e.set("key", std::string(m.key));
      e.set("label", std::string(m.label));
      e.set("default", m.fallback);
      e.set("group", std::string(m.group));
      modules.set(i, e);
    }
    o.set("MODULES", modules);
    o.set("MODULE_GROUP_TITLES", arrayOf(permissions::MODULE_GROUP_TITLES));
    o.set("PLANUNG_KEYS", arrayOf(permissions::PLANUNG_KEYS));
    o.set("DEFAULT_DOCUMENT_CATEGORIES", arrayOf(permissions::DEFAULT_DOCUMENT_CATEGORIES));
    o.set("DEFAULT_ROLE_LABELS", roleLabelsToVal(permissions::getRoleLabels("")));
    o.set("OWNER_LABEL", std::string(permissions::OWNER_LABEL));
    o.set("DEFAULT_TIME_TRACKING_ROLES", arrayOf(permissions::DEFAULT_TIME_TRACKING_ROLES));
    o.set("POLIER_SETTINGS_COLUMNS", arrayOf(permissions::POLIER_SETTINGS_COLUMNS));
    val texte = val::object();
    texte.set("BESITZER_ROLLE", std::string(permissions::texte::BESITZER_ROLLE));
    texte.set("LETZTER_ADMIN_ROLLE", std::string(permissions::texte::LETZTER_ADMIN_ROLLE));
    texte.set("BESITZER_ENTFERNEN", std::string(permissions::texte::BESITZER_ENTFERNEN));
    texte.set("LETZTER_ADMIN_ENTFERNEN", std::string(permissions::texte::LETZTER_ADMIN_ENTFERNEN));
    texte.set("NICHT_EINGELOGGT", std::string(permissions::texte::NICHT_EINGELOGGT));
    texte.set("NUR_BESITZER_INHABER", std::string(permissions::texte::NUR_BESITZER_INHABER));
    texte.set("NEUER_BESITZER_ADMIN", std::string(permissions::texte::NEUER_BESITZER_ADMIN));
    texte.set("KEIN_BETRIEB", std::string(permissions::texte::KEIN_BETRIEB));
    texte.set("NUR_CHEF_CODE", std::string(permissions::texte::NUR_CHEF_CODE));
    texte.set("CODE_NICHT_GEWECHSELT", std::string(permissions::texte::CODE_NICHT_GEWECHSELT));
    o.set("TEXTE", texte);
    return o;
  }));
  emscripten::function("getPolierPermissions", optional_override([](std::string stored) {
    return flagsToVal(permissions::getPolierPermissions(stored));
  }));
  emscripten::function("getMemberPermissions", optional_override([](std::string stored) {
    return flagsToVal(permissions::getMemberPermissions(stored));
  }));
  emscripten::function("getEnabledModules", optional_override([](std::string stored) {
    return flagsToVal(permissions::getEnabledModules(stored));
  }));
  emscripten::function("isModuleEnabled", optional_override([](std::string stored, std::string key) {
    return permissions::isModuleEnabled(stored, key);
  }));
  emscripten::function("getRoleLabels", optional_override([](std::string stored) {
    return roleLabelsToVal(permissions::getRoleLabels(stored));
  }));
  emscripten::function("getDocumentCategories", optional_override([](std::string stored) {
    return stringsToVal(permissions::getDocumentCategories(stored));
  }));
  emscripten::function("getTimeTrackingRoles", optional_override([](std::string stored) {
    return stringsToVal(permissions::getTimeTrackingRoles(stored));
  }));
  emscripten::function("polierRechte", optional_override([](std::string role, bool superadmin, std::string stored) {
    return flagsToVal(permissions::polierRechte(actor(role, superadmin), stored));
  }));
  emscripten::function("memberRechte", optional_override([](std::string role, bool superadmin, std::string stored) {
    return flagsToVal(permissions::memberRechte(actor(role, superadmin), stored));
  }));
  emscripten::function("projektRechte", optional_override([](std::string role, bool superadmin, std::string stored,
                                                                   std::string userId, bool hasProject, std::string creator) {
    return flagsToVal(permissions::projektRechte(permissions::memberRechte(actor(role, superadmin), stored), userId,
                                                 hasProject, creator));
  }));
  emscripten::function("darfOperations", optional_override([](std::string role, bool superadmin, std::string stored) {
    return permissions::darfOperations(actor(role, superadmin), stored);
  }));
  emscripten::function("darfEinstellungen", optional_override([](std::string role, bool superadmin, std::string stored) {
    return permissions::darfEinstellungen(actor(role, superadmin), stored);
  }));
  emscripten::function("rollenwechselFehler", optional_override([](bool owner, std::string to, std::string from, double admins) {
    return textOrNull(permissions::rollenwechselFehler(owner, to, from, static_cast<long long>(admins)));
  }));
  emscripten::function("entfernenFehler", optional_override([](bool owner, std::string from, double admins) {
    return textOrNull(permissions::entfernenFehler(owner, from, static_cast<long long>(admins)));
  }));
  emscripten::function("inhaberwechselFehler", optional_override([](bool callerIsOwner, std::string targetRole) {
    return textOrNull(permissions::inhaberwechselFehler(callerIsOwner, targetRole));
  }));
  emscripten::function("sitzungenBeendenFehler", optional_override([](std::string message, std::string adminLabel) {
    return permissions::sitzungenBeendenFehler(message, adminLabel);
  }));
  emscripten::function("abmeldeErgebnisText", optional_override([](double anzahl, std::string name) {
    return permissions::abmeldeErgebnisText(static_cast<long long>(anzahl), name);
  }));
  emscripten::function("zitiert", optional_override([](std::string name) { return permissions::zitiert(name); }));
  emscripten::function("entfernenFrage", optional_override([](std::string name) { return permissions::entfernenFrage(name); }));
  emscripten::function("inhaberErledigtText", optional_override([](std::string name) {
    return permissions::inhaberErledigtText(name);
  }));
  emscripten::function("inhaberNichtAdminText", optional_override([](std::string name, std::string label) {
    return permissions::inhaberNichtAdminText(name, label);
  }));
  emscripten::function("einladungsText", optional_override([](std::string code) { return permissions::einladungsText(code); }));
  emscripten::function("rollenFrage", optional_override([](std::string name, bool befoerdern, std::string storedLabels) {
    return permissions::rollenFrage(name, befoerdern, permissions::getRoleLabels(storedLabels));
  }));
}
