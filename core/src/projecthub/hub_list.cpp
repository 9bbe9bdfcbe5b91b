#include "brixel/projecthub/hub_list.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/projects/labels.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel::projecthub {
namespace {

// Lower case of ASCII and of the Latin-1 letters (two-byte UTF-8 after 0xC3).
std::string klein(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      auto d = static_cast<unsigned char>(out[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}

// Base letters of lower-case Latin-1 (U+00E0 … U+00FF); null keeps the character.
constexpr const char* GRUND[32] = {"a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
                                   "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};

// The primary level: lower case without accents, ß as ss.
std::string grund(std::string_view lower) {
  std::string out;
  out.reserve(lower.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    auto c = static_cast<unsigned char>(lower[i]);
    if (c == 0xC3 && i + 1 < lower.size()) {
      auto d = static_cast<unsigned char>(lower[i + 1]);
      const char* base = d == 0x9F ? "ss" : (d >= 0xA0 ? GRUND[d - 0xA0] : nullptr);
      if (base) out += base;
      else out.append(lower.substr(i, 2));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

struct Schluessel {
  std::string primaer, sekundaer, roh;
  bool leer = true;
};

Schluessel schluessel(std::string_view text) {
  std::string_view t = text::trim(text);
  std::string lower = klein(t);
  return {grund(lower), lower, std::string(t), t.empty()};
}

int vergleiche(const Schluessel& a, const Schluessel& b) {
  if (int c = a.primaer.compare(b.primaer)) return c < 0 ? -1 : 1;
  if (int c = a.sekundaer.compare(b.sekundaer)) return c < 0 ? -1 : 1;
  // Lower case first.
  if (int c = b.roh.compare(a.roh)) return c < 0 ? -1 : 1;
  return 0;
}

bool enthaelt(std::string_view text, const std::string& needle) {
  return klein(text).find(needle) != std::string::npos;
}

// Folder ids below `root`, `root` included.
std::unordered_set<std::string> unterbaum(const std::vector<HubOrdner>& folders, const std::string& root) {
  std::unordered_set<std::string> ids{root};
  for (bool gewachsen = true; gewachsen;) {
    gewachsen = false;
    for (const auto& f : folders)
      if (!f.parentId.empty() && ids.contains(f.parentId) && ids.insert(f.id).second) gewachsen = true;
  }
  return ids;
}

struct Eintrag {
  const HubProjekt* p = nullptr;
  bool pinned = false;
  double zuletzt = 0;
  Schluessel text;  // the text of a text sort key
  const HubTag* ersterTag = nullptr;
  int rang = 0;
};

constexpr double KEIN_DATUM = -1e300;

double zahl(const std::optional<double>& v) { return v ? *v : KEIN_DATUM; }

const json::Value* feld(const json::Value& o, std::string_view key) { return o.isObject() ? o.find(key) : nullptr; }

std::string textFeld(const json::Value& o, std::string_view key) {
  const json::Value* v = feld(o, key);
  return v && v->isString() ? v->string : std::string();
}

std::optional<double> zahlFeld(const json::Value& o, std::string_view key) {
  const json::Value* v = feld(o, key);
  return v && v->isNumber() ? std::optional<double>(v->number) : std::nullopt;
}

bool boolFeld(const json::Value& o, std::string_view key) {
  const json::Value* v = feld(o, key);
  return v && v->isBool() && v->boolean;
}

std::vector<std::string> texteFeld(const json::Value& o, std::string_view key) {
  std::vector<std::string> out;
  if (const json::Value* v = feld(o, key); v && v->isArray())
    for (const auto& item : v->items)
      if (item.isString()) out.push_back(item.string);
  return out;
}

template <typename T, typename Read>
std::vector<T> listeFeld(const json::Value& o, std::string_view key, Read read) {
  std::vector<T> out;
  if (const json::Value* v = feld(o, key); v && v->isArray())
    for (const auto& item : v->items) out.push_back(read(item));
  return out;
}

std::string monatsLabel(std::string_view month) {
  int year = 0, m = 0;
  if (month.size() == 7) {
    year = static_cast<int>(text::readLeadingInt(month.substr(0, 4)));
    m = static_cast<int>(text::readLeadingInt(month.substr(5, 2)));
  }
  if (m < 1 || m > 12) return std::string(month);
  return std::string(calendar::MONTH_NAMES_DE[static_cast<std::size_t>(m - 1)]) + " " + std::to_string(year);
}

}  // namespace

int vergleicheDeutsch(std::string_view a, std::string_view b) { return vergleiche(schluessel(a), schluessel(b)); }

int prioritaetsRang(const std::vector<std::string>& tagNames) {
  int rang = 0;
  for (const auto& name : tagNames) {
    std::string n = klein(name);
    if (n.find("priorität hoch") != std::string::npos || n.find("prio hoch") != std::string::npos) return 2;
    if (n.find("priorität mittel") != std::string::npos || n.find("prio mittel") != std::string::npos) rang = 1;
  }
  return rang;
}

std::vector<std::string> kanbanZiele(std::string_view status, bool isAdmin) {
  std::vector<std::string> out;
  for (const auto& s : projects::STATUSES)
    if (s.key != status && s.key != "archiviert" && (s.key != "entwurf" || isAdmin)) out.emplace_back(s.key);
  return out;
}

HubListe hubListe(const HubEingabe& in) {
  const HubFilter& f = in.filter;
  std::unordered_map<std::string, const HubTag*> tags;
  for (const auto& t : in.tags) tags.emplace(t.id, &t);
  std::unordered_map<std::string, const HubOrdner*> folders;
  for (const auto& o : in.folders) folders.emplace(o.id, &o);
  const std::unordered_set<std::string> pins(in.pinnedIds.begin(), in.pinnedIds.end());
  const std::unordered_set<std::string> bedarf(in.bedarfIds.begin(), in.bedarfIds.end());
  const std::unordered_set<std::string> gewaehlteTags(f.tagIds.begin(), f.tagIds.end());
  std::optional<std::unordered_set<std::string>> ordner;
  if (!f.folderId.empty()) ordner = f.office ? unterbaum(in.folders, f.folderId) : std::unordered_set{f.folderId};
  const std::string suche = klein(text::trim(f.search));

  HubListe out;
  std::map<std::string, int, std::less<>> zahlen;
  int gesamt = 0, aktiv = 0, archiviert = 0, gepinnt = 0, mitBedarf = 0;
  std::vector<Eintrag> liste;
  for (const auto& p : in.projects) {
    if (p.isSystemDefault || (p.status == "entwurf" && !f.isAdmin)) continue;
    aktiv += p.status == "aktiv";
    archiviert += p.status == "archiviert";
    gepinnt += pins.contains(p.id);
    mitBedarf += bedarf.contains(p.id);
    if (!suche.empty() && !enthaelt(p.name, suche) && !enthaelt(p.client, suche) && !enthaelt(p.address, suche))
      continue;
    if (!gewaehlteTags.empty() &&
        std::none_of(p.tagIds.begin(), p.tagIds.end(), [&](const std::string& t) { return gewaehlteTags.contains(t); }))
      continue;
    if (ordner && (p.folderId.empty() || !ordner->contains(p.folderId))) continue;
    ++gesamt;
    ++zahlen[p.status];
    if (f.status != "alle" && p.status != f.status) continue;
    Eintrag e{&p, pins.contains(p.id), zahl(p.updatedAt ? p.updatedAt : p.createdAt)};
    std::vector<std::string> tagNamen;
    for (const auto& id : p.tagIds)
      if (auto t = tags.find(id); t != tags.end()) {
        tagNamen.push_back(t->second->name);
        if (!e.ersterTag || vergleicheDeutsch(t->second->name, e.ersterTag->name) < 0) e.ersterTag = t->second;
      }
    const std::string& s = f.sortBy;
    if (s == "name") e.text = schluessel(p.name);
    else if (s == "auftraggeber") e.text = schluessel(p.client);
    else if (s == "adresse") e.text = schluessel(p.address);
    else if (s == "ordner") {
      auto o = folders.find(p.folderId);
      if (o != folders.end()) e.text = schluessel(o->second->name);
    } else if (s == "tag" && e.ersterTag) e.text = schluessel(e.ersterTag->name);
    else if (s == "prioritaet") e.rang = prioritaetsRang(tagNamen);
    else if (s == "status") e.rang = -projects::statusRank(p.status);
    liste.push_back(std::move(e));
  }

  const std::string& s = f.sortBy;
  const bool textKey = s == "name" || s == "auftraggeber" || s == "adresse" || s == "ordner" || s == "tag";
  // Negative when a comes first by the chosen key alone.
  auto nachSchluessel = [&](const Eintrag& a, const Eintrag& b) -> int {
    if (textKey) {
      if (a.text.leer != b.text.leer) return a.text.leer ? 1 : -1;
      return vergleiche(a.text, b.text);
    }
    if (s == "prioritaet" || s == "status") return b.rang - a.rang;
    if (s == "erstellt" || s == "erstellt_alt") {
      bool ohneA = !a.p->createdAt, ohneB = !b.p->createdAt;
      if (ohneA != ohneB) return ohneA ? 1 : -1;
      double d = zahl(a.p->createdAt) - zahl(b.p->createdAt);
      if (d == 0) return 0;
      return (s == "erstellt") == (d > 0) ? -1 : 1;
    }
    return 0;
  };
  std::sort(liste.begin(), liste.end(), [&](const Eintrag& a, const Eintrag& b) {
    if (a.pinned != b.pinned) return a.pinned;
    if (int c = nachSchluessel(a, b)) return c < 0;
    if (a.zuletzt != b.zuletzt) return a.zuletzt > b.zuletzt;
    return a.p->id < b.p->id;
  });

  out.ids.reserve(liste.size());
  for (const auto& e : liste) out.ids.push_back(e.p->id);

  for (std::size_t i = 0; i < out.kanban.size(); ++i) {
    out.kanban[i].status = projects::STATUSES[i].key;
    out.kanban[i].label = projects::statusListLabel(projects::STATUSES[i].key);
  }
  for (const auto& e : liste)
    for (auto& spalte : out.kanban)
      if (spalte.status == e.p->status) spalte.ids.push_back(e.p->id);

  out.statusCounts.emplace_back("alle", gesamt);
  for (const auto& st : projects::STATUSES) {
    auto z = zahlen.find(st.key);
    out.statusCounts.emplace_back(std::string(st.key), z == zahlen.end() ? 0 : z->second);
  }

  out.summary = std::to_string(aktiv) + " Aktiv";
  if (gepinnt) out.summary += " · " + std::to_string(gepinnt) + " Pinned";
  if (mitBedarf) out.summary += " · " + std::to_string(mitBedarf) + " mit Material-Bedarf";
  out.summary += " · " + std::to_string(archiviert) + " Archiviert";
  out.showGeneral = f.status == "aktiv" && suche.empty() && f.folderId.empty();

  if (f.groupBy == "keine" || f.groupBy.empty()) return out;
  // Group per key; the empty key is the no-value group.
  std::vector<HubGruppe> gruppen;
  std::unordered_map<std::string, std::size_t> index;
  auto gruppe = [&](const std::string& key, const std::string& label) -> HubGruppe& {
    auto [it, neu] = index.emplace(key, gruppen.size());
    if (neu) gruppen.push_back({key, label, {}});
    return gruppen[it->second];
  };
  std::string ohne;
  if (f.groupBy == "ordner") {
    ohne = texte::OHNE_ORDNER;
    for (const auto& o : in.folders)
      if (!ordner || ordner->contains(o.id)) gruppe(o.id, o.name);
  } else if (f.groupBy == "auftraggeber") ohne = texte::OHNE_AUFTRAGGEBER;
  else if (f.groupBy == "tag") ohne = texte::OHNE_TAG;
  else ohne = texte::OHNE_DATUM;
  for (const auto& e : liste) {
    const HubProjekt& p = *e.p;
    std::string key, label;
    if (f.groupBy == "ordner") {
      if (auto o = folders.find(p.folderId); o != folders.end()) {
        key = o->first;
        label = o->second->name;
      }
    } else if (f.groupBy == "auftraggeber") {
      label = std::string(text::trim(p.client));
      key = klein(label);
    } else if (f.groupBy == "tag") {
      if (e.ersterTag) key = e.ersterTag->id, label = e.ersterTag->name;
    } else if (!p.createdMonth.empty()) {
      key = p.createdMonth;
      label = monatsLabel(key);
    }
    gruppe(key, key.empty() ? ohne : label).ids.push_back(p.id);
  }
  const bool monat = f.groupBy == "monat";
  std::sort(gruppen.begin(), gruppen.end(), [&](const HubGruppe& a, const HubGruppe& b) {
    if (a.key.empty() != b.key.empty()) return b.key.empty();
    if (monat) return a.key > b.key;
    if (int c = vergleicheDeutsch(a.label, b.label)) return c < 0;
    return a.key < b.key;
  });
  out.groups = std::move(gruppen);
  return out;
}

HubEingabe hubEingabeAusJson(const json::Value& v) {
  HubEingabe in;
  in.projects = listeFeld<HubProjekt>(v, "projects", [](const json::Value& p) {
    return HubProjekt{textFeld(p, "id"),          textFeld(p, "name"),         textFeld(p, "client"),
                      textFeld(p, "address"),     textFeld(p, "status"),       textFeld(p, "folderId"),
                      texteFeld(p, "tagIds"),     zahlFeld(p, "createdAt"),    zahlFeld(p, "updatedAt"),
                      textFeld(p, "createdMonth"), boolFeld(p, "isSystemDefault")};
  });
  in.folders = listeFeld<HubOrdner>(v, "folders", [](const json::Value& o) {
    return HubOrdner{textFeld(o, "id"), textFeld(o, "parentId"), textFeld(o, "name")};
  });
  in.tags = listeFeld<HubTag>(v, "tags", [](const json::Value& t) { return HubTag{textFeld(t, "id"), textFeld(t, "name")}; });
  in.pinnedIds = texteFeld(v, "pinnedIds");
  in.bedarfIds = texteFeld(v, "bedarfIds");
  if (const json::Value* f = feld(v, "filter")) {
    HubFilter& h = in.filter;
    if (const json::Value* o = feld(*f, "office"); o && o->isBool()) h.office = o->boolean;
    h.isAdmin = boolFeld(*f, "isAdmin");
    if (std::string st = textFeld(*f, "status"); !st.empty()) h.status = st;
    h.search = textFeld(*f, "search");
    h.tagIds = texteFeld(*f, "tagIds");
    h.folderId = textFeld(*f, "folderId");
    if (std::string st = textFeld(*f, "sortBy"); !st.empty()) h.sortBy = st;
    if (std::string st = textFeld(*f, "groupBy"); !st.empty()) h.groupBy = st;
  }
  return in;
}

}  // namespace brixel::projecthub
