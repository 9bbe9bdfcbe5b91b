/*
 * Tests the rules that decide which values of a write come from the client and which the server
 * sets, using the product's own policies. The server values are a fixed caller id and time. That
 * lets each case state exactly what is stored when time entries, entry changes, balance
 * adjustments and absences are inserted or updated. The last test checks which on_conflict column
 * lists resolve to a unique key. Partial, oversized, keyless or masked lists must be refused with
 * 42P10 and the standard message.
 */
#include <gtest/gtest.h>

#include "api/error.hpp"
#include "product/area.hpp"
#include "rest/server_columns.hpp"
#include "rest/write_guard.hpp"

namespace brixel::rest {

namespace {

// Every stamped who-column expects u-caller and every when-column this time, so any client value
// that got through would show.
const ServerValues server{"u-caller", "2026-06-01T08:00:00+00:00"};

boost::json::object object(const char* json) { return boost::json::parse(json).as_object(); }

// policy() dereferences the result of find on this set, so every name the tests pass must exist
// among the product policies.
const api::PolicySet policies = product::policies();

const api::Policy& policy(const char* name) { return *policies.find(name); }

}  // namespace

// Who and when of the time tables: what the client sends never reaches the row.
TEST(ServerColumns, StampTheTimeTables) {
  struct Case {
    const char* table;
    bool insert;
    const char* sent;
    const char* stored;
  };
  // The first insert replaces the client's created_by, created_at and deleted_by, and sets
  // modified_by and modified_at to null because a new entry has not been changed.
  const Case cases[] = {
      {"time_entries", true, R"({"note":"x","created_by":"u-other","created_at":"2001-01-01","deleted_by":"u-other"})",
       R"({"note":"x","created_by":"u-caller","created_at":"2026-06-01T08:00:00+00:00","modified_by":null,"modified_at":null,"deleted_by":null})"},
      // A replacement row of an edited day sheet is marked changed, by the caller, now.
      {"time_entries", true, R"({"note":"x","modified_by":"u-other","modified_at":"2001-01-01"})",
       R"({"note":"x","created_by":"u-caller","created_at":"2026-06-01T08:00:00+00:00","modified_by":"u-caller","modified_at":"2026-06-01T08:00:00+00:00","deleted_by":null})"},
      // A deletion's time is the server's, whatever the client sends.
      {"time_entries", true, R"({"deleted_at":"2026-05-01T00:00:00Z"})",
       R"({"deleted_at":"2026-06-01T08:00:00+00:00","created_by":"u-caller","created_at":"2026-06-01T08:00:00+00:00","modified_by":null,"modified_at":null,"deleted_by":"u-caller"})"},
      {"time_entries", false, R"({"from_time":"08:00","modified_by":"u-other","created_by":"u-other"})",
       R"({"from_time":"08:00","modified_by":"u-caller","modified_at":"2026-06-01T08:00:00+00:00"})"},
      // Deleting, restoring and invoicing change no entry.
      {"time_entries", false, R"({"deleted_at":"2026-05-01T00:00:00Z","deleted_by":"u-other"})",
       R"({"deleted_at":"2026-06-01T08:00:00+00:00","deleted_by":"u-caller"})"},
      {"time_entries", false, R"({"deleted_at":null,"deleted_by":"u-other"})", R"({"deleted_at":null,"deleted_by":null})"},
      {"time_entries", false, R"({"invoice_id":"i-1"})", R"({"invoice_id":"i-1"})"},
      // Nothing of the client's own: no write at all.
      {"time_entries", false, R"({"modified_by":"u-other","deleted_by":"u-other"})", R"({})"},
      {"time_entry_changes", true, R"({"entry_id":null,"changed_by":"u-other","created_at":"2001-01-01"})",
       R"({"entry_id":null,"changed_by":"u-caller","created_at":"2026-06-01T08:00:00+00:00"})"},
      // A correction names its writer and time, and is never born deleted.
      {"balance_adjustments", true,
       R"({"delta":1.5,"adjusted_by":"u-other","adjusted_at":"2001-01-01","deleted_at":"2001-01-01","deleted_by":"u-other"})",
       R"({"delta":1.5,"adjusted_by":"u-caller","adjusted_at":"2026-06-01T08:00:00+00:00","created_at":"2026-06-01T08:00:00+00:00","deleted_at":null,"deleted_by":null})"},
  };
  // An insert writes every stamped column. An update stamps only what the client changed: an edit
  // sets modified_by and modified_at, and deleted_at sets or clears deleted_by. An invoice_id
  // alone adds nothing, and an object of server columns only becomes empty.
  for (const auto& c : cases) {
    const auto& rules = policy(c.table);
    auto stored = c.insert ? insert_values(rules, server, object(c.sent)) : update_values(rules, server, object(c.sent));
    // Boost.JSON objects compare by key and value regardless of key order, so the expected texts
    // may list keys in any order.
    EXPECT_EQ(stored, object(c.stored)) << c.table << " " << c.sent;
  }
  // client_columns keeps only the columns the client may set; server columns are dropped rather
  // than overwritten.
  EXPECT_EQ(client_columns(policy("time_entries"), server, object(R"({"note":"x","created_by":"u","modified_at":"t"})")),
            object(R"({"note":"x"})"));
}

// Members always write a request; who decided and when follows a decision of a polier or admin.
TEST(ServerColumns, RequestsAndDecisions) {
  api::Caller member, polier;
  member.role = "member";
  polier.role = "polier";
  // These values also point at a caller, whose role the absence rules read; server above carries
  // no caller.
  const ServerValues as_member{"u-caller", server.now, &member};
  const ServerValues as_polier{"u-caller", server.now, &polier};
  struct Case {
    const ServerValues& caller;
    bool insert;
    const char* sent;
    const char* stored;
  };
  const char* now = R"("2026-06-01T08:00:00+00:00")";
  auto json = [&](std::string text) {
    // Replaces each NOW with the quoted time, which the expected texts need several times as a
    // JSON string.
    for (auto at = text.find("NOW"); at != std::string::npos; at = text.find("NOW")) text.replace(at, 3, now);
    return boost::json::parse(text).as_object();
  };
  // A member's insert is reset to beantragt with no note or decider. A polier's insert keeps the
  // status it sends, and stamps decided_by and decided_at only when a status is sent.
  const Case cases[] = {
      {as_member, true, R"({"type":"Krank","approval_status":"genehmigt","approval_note":"ok","decided_by":"u-other","decided_at":"2001-01-01"})",
       R"({"type":"Krank","created_by":"u-caller","created_at":NOW,"updated_at":NOW,"deleted_by":null,"approval_status":"beantragt","approval_note":null,"decided_by":null,"decided_at":null})"},
      {as_polier, true, R"({"type":"Krank","approval_status":"genehmigt","approval_note":"ok","decided_by":"u-other"})",
       R"({"type":"Krank","approval_status":"genehmigt","approval_note":"ok","created_by":"u-caller","created_at":NOW,"updated_at":NOW,"deleted_by":null,"decided_by":"u-caller","decided_at":NOW})"},
      {as_polier, true, R"({"type":"Krank"})",
       R"({"type":"Krank","created_by":"u-caller","created_at":NOW,"updated_at":NOW,"deleted_by":null,"decided_by":null,"decided_at":null})"},
      // A member's edit turns a decision back into a request.
      {as_member, false, R"({"note":"x","approval_status":"genehmigt","decided_by":"u-other"})",
       R"({"note":"x","updated_at":NOW,"approval_status":"beantragt","approval_note":null,"decided_by":null,"decided_at":null})"},
      {as_member, false, R"({"deleted_at":"2026-05-01T00:00:00Z"})",
       R"({"deleted_at":NOW,"updated_at":NOW,"deleted_by":"u-caller"})"},
      {as_member, false, R"({"approval_status":"genehmigt","decided_at":"2001-01-01"})", R"({})"},
      {as_polier, false, R"({"approval_status":"abgelehnt","decided_by":"u-other"})",
       R"({"approval_status":"abgelehnt","updated_at":NOW,"decided_by":"u-caller","decided_at":NOW})"},
      {as_polier, false, R"({"approval_status":"beantragt"})",
       R"({"approval_status":"beantragt","updated_at":NOW,"decided_by":null,"decided_at":null})"},
      {as_polier, false, R"({"type":"Urlaub"})", R"({"type":"Urlaub","updated_at":NOW})"},
  };
  const auto& rules = policy("absences");
  // On update, a member's content edit resets the decision, a member's deletion leaves it alone,
  // and a member's status change is dropped. A polier setting beantragt clears the decider, while
  // another status stamps it.
  for (const auto& c : cases) {
    auto stored = c.insert ? insert_values(rules, c.caller, object(c.sent)) : update_values(rules, c.caller, object(c.sent));
    // The role labels each failure, since similar sent objects appear for both roles.
    EXPECT_EQ(stored, json(c.stored)) << c.caller.caller->role << " " << c.sent;
  }
}

TEST(ConflictTarget, OnlyWholeKeysWithoutMasks) {
  schema::Catalog catalog(product::migrations());
  auto resource = [&](const char* name) {
    const api::Policy* found = policies.find(name);
    // Each resource pairs a product policy with its source table from the full migration catalog.
    return Resource{found, catalog.table(found->source_table)};
  };
  struct Case {
    const char* table;
    std::vector<std::string> on_conflict;
    std::vector<std::string> key;  // empty: refused
  };
  // Key columns may be named in any order; the result lists them in the key's own order, as the
  // month_closures case shows.
  const Case cases[] = {
      {"time_entries", {"id"}, {"id"}},
      {"month_closures", {"month", "user_id", "organization_id", "year"}, {"organization_id", "user_id", "year", "month"}},
      {"organizations", {"id"}, {"id"}},
      {"organizations", {"invite_code"}, {}},                           // unique, but masked for most readers
      {"month_closures", {"user_id", "year", "month"}, {}},              // part of a key
      {"month_closures", {"id", "year"}, {}},                            // more than a key
      {"time_entries", {"user_id", "date"}, {}},                         // no key at all
      {"profiles", {"id", "hourly_rate"}, {}},                           // masked pay
      {"profiles", {"hourly_rate"}, {}},
      {"organizations", {"invite_code", "name"}, {}},
  };
  for (const auto& c : cases) {
    try {
      // A refusal must come from a case that expects an empty key, and must carry status 400, code
      // 42P10 and PostgreSQL's wording for an unmatched ON CONFLICT.
      EXPECT_EQ(conflict_target(resource(c.table), c.on_conflict), c.key) << c.table;
    } catch (const api::ApiException& refused) {
      EXPECT_TRUE(c.key.empty()) << c.table;
      EXPECT_EQ(refused.error.status, 400u);
      EXPECT_EQ(refused.error.code, "42P10");
      EXPECT_EQ(refused.error.message, "there is no unique or exclusion constraint matching the ON CONFLICT specification");
    }
  }

  // A unique key the caller reads through a mask is no conflict target either.
  api::Policy masked = policy("organizations");
  // A mask that is only the constant NULL still counts as a mask and rules the key out.
  masked.masks["invite_code"] = "NULL";
  EXPECT_THROW(conflict_target(Resource{&masked, catalog.table("organizations")}, {"invite_code"}), api::ApiException);
}

}  // namespace brixel::rest
