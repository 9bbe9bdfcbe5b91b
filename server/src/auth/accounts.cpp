// Sign-up, confirmation, recovery and the user record.
#include <boost/url.hpp>
#include <algorithm>
#include <cctype>

#include "auth/passwords.hpp"
#include "auth/program_pages.hpp"
#include "auth/service_internal.hpp"
#include "mail/texts.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::auth {

namespace bh = http::beast_http;

namespace {

struct Challenge {
  std::string code_challenge;
  std::string method;  // "s256" or "plain"; empty without PKCE
};

Challenge challenge_from(const boost::json::object& body) {
  Challenge c{text_field(body, "code_challenge"), text_field(body, "code_challenge_method")};
  for (char& ch : c.method) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (c.code_challenge.empty()) return {};
  if (c.method != "s256" && c.method != "plain")
    fail(400, "validation_failed", "Code challenge method must be s256 or plain");
  if (c.code_challenge.size() < 43 || c.code_challenge.size() > 128)
    fail(400, "validation_failed", "Code challenge has to be between 43 and 128 characters");
  return c;
}

// The purpose of a verification type.
std::string purpose_of(const std::string& type) {
  if (type == "signup" || type == "email") return "signup";
  if (type == "recovery") return "recovery";
  fail(400, "validation_failed", "Verify requires a verification type of signup, email or recovery");
}

std::string query_value(const Req& req, const char* name) {
  auto found = req.query.find(name);
  return found == req.query.end() ? std::string() : found->second;
}

std::string with_param(const std::string& url, const std::string& params) {
  auto hash = url.find('#');
  std::string base = hash == std::string::npos ? url : url.substr(0, hash);
  return base + (base.find('?') == std::string::npos ? "?" : "&") + params;
}

http::Response redirect(const http::Request& request, const std::string& location) {
  http::Response response = http::make_response(request, bh::status::see_other, "", "text/plain");
  response.set(bh::field::location, location);
  response.set(bh::field::cache_control, "no-store");
  return response;
}

std::string url_encode(const std::string& text) {
  return boost::urls::encode(text, boost::urls::unreserved_chars);
}

// A one-time code row found by code or by link, consumed on success.
struct UsedCode {
  std::string user_id;
  Challenge challenge;
};

}  // namespace

namespace {

constexpr const char* confirmation_failed = "Error sending confirmation email";

std::string display_name(const UserRow& user) {
  auto* name = user.meta.if_contains("name");
  return name && name->is_string() ? std::string(name->as_string()) : std::string();
}

void send_mail(AuthService::Impl& self, const mail::Message& message, const char* failure) {
  try {
    self.mailer.send(message);
  } catch (const std::exception& error) {
    log::line("mail", std::string("nicht zugestellt: ") + error.what());
    fail(500, "unexpected_failure", failure);
  }
}

// Issues a fresh code for `purpose`, replacing an older one, and mails it.
void issue_code(AuthService::Impl& self, const Req& req, const UserRow& user, const std::string& purpose,
                const Challenge& challenge) {
  std::string code = crypto::random_text(8, "0123456789");
  std::string link_token = crypto::base64url_encode(crypto::random_bytes(32));
  long long now = now_seconds();
  self.database.write([&](db::Session& session) {
    session.query("DELETE FROM auth_one_time_codes WHERE user_id = ? AND purpose = ?", {user.id, purpose});
    session.query(
        "INSERT INTO auth_one_time_codes (id, user_id, purpose, code_hash, link_hash, code_challenge, "
        "code_challenge_method, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {crypto::random_uuid(), user.id, purpose, self.code_hash(purpose, user.id, code),
         crypto::sha256_hex(link_token),
         challenge.code_challenge.empty() ? db::Value{db::Null{}} : db::Value{challenge.code_challenge},
         challenge.method.empty() ? db::Value{db::Null{}} : db::Value{challenge.method},
         timestamp_at(now + code_seconds), schema::now_timestamp()});
    session.query(std::string("UPDATE auth_users SET ") +
                      (purpose == "signup" ? "confirmation_sent_at" : "recovery_sent_at") + " = ? WHERE id = ?",
                  {schema::now_timestamp(), user.id});
  });
  std::string redirect_to = self.safe_redirect(query_value(req, "redirect_to"));
  std::string link = self.public_url + "/auth/v1/verify?token=" + link_token + "&type=" + purpose +
                     "&redirect_to=" + url_encode(redirect_to);
  if (purpose == "signup")
    send_mail(self, mail::confirmation_mail(user.email, display_name(user), link, code), confirmation_failed);
  else
    send_mail(self, mail::recovery_mail(user.email, link, code), "Error sending recovery email");
}

// The answer to a sign-up for an address that has an account: a user that looks like a new
// one but is never stored, so the answer does not tell whether the address is known. The
// owner learns of the attempt by mail.
boost::json::object answer_taken_address(AuthService::Impl& self, const std::string& email,
                                         const boost::json::object& meta) {
  std::string now = schema::now_timestamp();
  UserRow stand_in{.id = crypto::random_uuid(),
                   .email = email,
                   .meta = meta,
                   .created_at = now,
                   .updated_at = now,
                   .confirmation_sent_at = now};
  std::optional<UserRow> owner;
  boost::json::object out;
  self.database.read([&](db::Session& session) {
    owner = load_user(session, "email", email);
    out = user_json(session, stand_in);
  });
  if (owner) send_mail(self, mail::signup_attempt_mail(owner->email, display_name(*owner)), confirmation_failed);
  return out;
}

void mail_limit(AuthService::Impl& self, const Req& req, const std::string& purpose, const std::string& email) {
  self.limit({{limits::mail_per_address, purpose + "\n" + email}, {limits::mail_per_client, req.in.client_address}},
             "over_email_send_rate_limit");
}

// Finds and removes a live code; confirms the address it was sent to.
std::optional<UsedCode> consume_code(AuthService::Impl& self, db::Session& session, const std::string& purpose,
                                     const std::optional<std::string>& user_id, const std::string& code,
                                     const std::string& link_token) {
  db::Result row;
  std::string now = schema::now_timestamp();
  if (user_id) {
    row = session.query(
        "SELECT id, user_id, code_hash, code_challenge, code_challenge_method FROM auth_one_time_codes "
        "WHERE user_id = ? AND purpose = ? AND expires_at > ?",
        {*user_id, purpose, now});
    if (row.empty() || !crypto::constant_time_equal(row.text(0, 2).value_or(""), self.code_hash(purpose, *user_id, code)))
      return std::nullopt;
  } else {
    row = session.query(
        "SELECT id, user_id, code_hash, code_challenge, code_challenge_method FROM auth_one_time_codes "
        "WHERE link_hash = ? AND purpose = ? AND expires_at > ?",
        {crypto::sha256_hex(link_token), purpose, now});
    if (row.empty()) return std::nullopt;
  }
  UsedCode used{row.text(0, 1).value_or(""), {row.text(0, 3).value_or(""), row.text(0, 4).value_or("")}};
  session.query("DELETE FROM auth_one_time_codes WHERE id = ?", {row.text(0, 0).value_or("")});
  session.query("UPDATE auth_users SET email_confirmed_at = ?, updated_at = ? WHERE id = ? AND email_confirmed_at IS NULL",
                {now, now, used.user_id});
  return used;
}

[[noreturn]] void code_invalid() { fail(403, "otp_expired", "Token has expired or is invalid"); }

// A session alone does not set a new password once its sign-in is a while ago: a copied
// token must not be enough to take the account over. The current password is proof
// enough; when given, it must be right.
void require_current_password(AuthService::Impl& self, const Req& req, const UserRow& user, bool recent) {
  auto* given = req.body.if_contains("current_password");
  if (!given || given->is_null()) {
    if (!recent)
      fail(401, "reauthentication_needed",
           "Password update requires reauthentication: send the current password or sign in again");
    return;
  }
  self.limit_guesses(req, user.email, limits::password_guesses);
  if (!given->is_string() || given->as_string().empty() ||
      !verify_password(std::string_view(given->as_string()), user.encrypted_password))
    fail(400, "invalid_credentials", "Invalid login credentials");
}

}  // namespace

boost::json::value AuthService::Impl::signup(Req& req) {
  std::string email = normalized_email(req.body);
  std::string password = text_field(req.body, "password");
  if (password.empty()) fail(422, "validation_failed", "Signup requires a valid password");
  require_strong_password(password);
  Challenge challenge = challenge_from(req.body);
  boost::json::object meta;
  if (auto* data = req.body.if_contains("data"); data && data->is_object()) meta = data->as_object();
  mail_limit(*this, req, "signup", email);
  // Hashed for a taken address too, so both answers take as long.
  std::string hash = hash_password(password);
  std::string id = crypto::random_uuid();
  auto* name_value = meta.if_contains("name");
  std::string name = name_value && name_value->is_string() ? std::string(name_value->as_string()) : std::string();
  if (auto first = name.find_first_not_of(" \t"); first != std::string::npos)
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  else
    name.clear();
  bool created = false;
  try {
    database.write([&](db::Session& session) {
      if (!session.query("SELECT 1 FROM auth_users WHERE email = ?", {email}).empty()) return;
      std::string now = schema::now_timestamp();
      session.query(
          "INSERT INTO auth_users (id, email, encrypted_password, raw_user_meta_data, created_at, updated_at) "
          "VALUES (?, ?, ?, ?, ?, ?)",
          {id, email, hash, boost::json::serialize(meta), now, now});
      // Every account has exactly one profile from the start.
      session.query("INSERT INTO profiles (id, name, role, is_superadmin, created_at) VALUES (?, ?, 'member', ?, ?)",
                    {id, name, false, now});
      created = true;
    });
  } catch (const db::DbError& error) {
    if (error.code != "23505") throw;  // else a racing sign-up took the address
  }
  if (!created) return answer_taken_address(*this, email, meta);
  UserRow user;
  database.read([&](db::Session& session) { user = *load_user(session, "id", id); });
  issue_code(*this, req, user, "signup", challenge);
  boost::json::object out;
  database.read([&](db::Session& session) { out = user_json(session, *load_user(session, "id", id)); });
  return out;
}

boost::json::value AuthService::Impl::verify(Req& req) {
  std::string type = text_field(req.body, "type");
  std::string purpose = purpose_of(type);
  std::string token_hash = text_field(req.body, "token_hash");
  std::string code = text_field(req.body, "token");
  std::string email;
  if (token_hash.empty()) {
    email = normalized_email(req.body);
    if (code.empty()) fail(400, "validation_failed", "Verify requires a token or a token hash");
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
  }
  limit_guesses(req, email.empty() ? token_hash.substr(0, 16) : email, limits::code_guesses);

  boost::json::object response;
  bool invalid = false;
  database.write([&](db::Session& session) {
    std::optional<std::string> user_id;
    if (!email.empty()) {
      auto user = load_user(session, "email", email);
      if (!user) {
        invalid = true;
        return;
      }
      user_id = user->id;
    }
    auto used = consume_code(*this, session, purpose, user_id, code, token_hash);
    if (!used) {
      invalid = true;
      return;
    }
    std::string session_id = create_session(session, used->user_id, purpose == "recovery" ? "recovery" : "otp");
    response = session_response(session, session_id, new_refresh_token(session, session_id));
  });
  if (invalid) code_invalid();
  return response;
}

// The link in the mail. With a PKCE challenge it hands the app a code that only the
// browser holding the verifier can exchange; without one it only confirms the address.
// Tokens never travel in the address.
http::Response AuthService::Impl::verify_link(Req& req) {
  std::string redirect_to = safe_redirect(query_value(req, "redirect_to"));
  std::string type = query_value(req, "type");
  std::string token = query_value(req, "token");
  // A mail client cannot open the desktop program's address: the server answers with a page.
  const bool to_program = redirect_to.starts_with("brixel:");
  auto error_redirect = [&](const std::string& code, const std::string& description,
                            ProgramPage page = ProgramPage::invalid) {
    if (to_program) return program_page(req.in.message, page);
    auto hash = redirect_to.find('#');
    std::string base = hash == std::string::npos ? redirect_to : redirect_to.substr(0, hash);
    return redirect(req.in.message, base + "#error=access_denied&error_code=" + code +
                                        "&error_description=" + url_encode(description));
  };
  if ((type != "signup" && type != "email" && type != "recovery") || token.empty())
    return error_redirect("otp_expired", "Email link is invalid or has expired");
  std::string purpose = purpose_of(type);
  try {
    limit({{limits::code_guesses.per_client, req.in.client_address}}, "over_request_rate_limit");
  } catch (const AuthError& error) {
    return error_redirect(error.code, error.message, ProgramPage::too_many);
  }

  std::optional<std::string> auth_code;
  bool invalid = false, needs_pkce = false;
  database.write([&](db::Session& session) {
    auto found = session.query(
        "SELECT code_challenge FROM auth_one_time_codes WHERE link_hash = ? AND purpose = ? AND expires_at > ?",
        {crypto::sha256_hex(token), purpose, schema::now_timestamp()});
    if (found.empty()) {
      invalid = true;
      return;
    }
    // A recovery session needs the PKCE flow; the link alone cannot carry it safely. The
    // program cannot take a code from a browser either: there the mailed code is typed in.
    if (purpose == "recovery" && (to_program || !found.text(0, 0))) {
      needs_pkce = true;
      return;
    }
    auto used = consume_code(*this, session, purpose, std::nullopt, "", token);
    if (!used || used->challenge.code_challenge.empty() || to_program) return;
    std::string code = crypto::random_uuid();
    session.query(
        "INSERT INTO auth_flow_states (id, user_id, purpose, auth_code_hash, code_challenge, "
        "code_challenge_method, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {crypto::random_uuid(), used->user_id, purpose, crypto::sha256_hex(code), used->challenge.code_challenge,
         used->challenge.method, timestamp_at(now_seconds() + flow_state_seconds), schema::now_timestamp()});
    auth_code = code;
  });
  if (invalid) return error_redirect("otp_expired", "Email link is invalid or has expired");
  if (needs_pkce)
    return error_redirect("flow_state_not_found", "Enter the code from the email to reset the password",
                          ProgramPage::enter_code);
  if (to_program) return program_page(req.in.message, ProgramPage::confirmed);
  if (!auth_code) return redirect(req.in.message, redirect_to);
  return redirect(req.in.message, with_param(redirect_to, "code=" + *auth_code));
}

boost::json::value AuthService::Impl::resend(Req& req) {
  std::string email = normalized_email(req.body);
  std::string type = text_field(req.body, "type");
  if (type != "signup") fail(400, "validation_failed", "Only the signup confirmation can be resent by email");
  Challenge challenge = challenge_from(req.body);
  mail_limit(*this, req, "signup", email);
  std::optional<UserRow> user;
  database.read([&](db::Session& session) { user = load_user(session, "email", email); });
  // The same answer whether or not the address is known or already confirmed.
  if (user && !user->email_confirmed_at) issue_code(*this, req, *user, "signup", challenge);
  return boost::json::object{};
}

boost::json::value AuthService::Impl::recover(Req& req) {
  std::string email = normalized_email(req.body);
  Challenge challenge = challenge_from(req.body);
  mail_limit(*this, req, "recovery", email);
  std::optional<UserRow> user;
  database.read([&](db::Session& session) { user = load_user(session, "email", email); });
  if (user) {
    try {
      issue_code(*this, req, *user, "recovery", challenge);
    } catch (const AuthError&) {
      // Answer as for an unknown address; the failure is in the log.
    }
  }
  return boost::json::object{};
}

boost::json::value AuthService::Impl::get_user(Req& req) {
  Authed who = authenticate(req);
  boost::json::object out;
  database.read([&](db::Session& session) {
    auto user = load_user(session, "id", who.user_id);
    if (!user) fail(404, "user_not_found", "User from sub claim in JWT does not exist");
    out = user_json(session, *user);
  });
  return out;
}

boost::json::value AuthService::Impl::update_user(Req& req) {
  Authed who = authenticate(req);
  std::string password = text_field(req.body, "password");
  bool has_password = req.body.contains("password") && !req.body.at("password").is_null();
  auto* data = req.body.if_contains("data");
  if (data && !data->is_null() && !data->is_object()) fail(400, "validation_failed", "data must be an object");
  std::string new_hash;
  if (has_password) {
    require_strong_password(password);
    std::optional<UserRow> current;
    bool factor = false, recent = false;
    database.read([&](db::Session& session) {
      current = load_user(session, "id", who.user_id);
      factor = has_verified_factor(session, who.user_id);
      recent = recently_authenticated(session, who.session_id, now_seconds());
    });
    if (!current) fail(404, "user_not_found", "User from sub claim in JWT does not exist");
    if (factor && who.aal != "aal2")
      fail(403, "insufficient_aal", "AAL2 session is required to update email or password when MFA is enabled.");
    require_current_password(*this, req, *current, recent);
    if (verify_password(password, current->encrypted_password))
      fail(422, "same_password", "New password should be different from the old password.");
    new_hash = hash_password(password);
  }
  boost::json::object out;
  database.write([&](db::Session& session) {
    auto user = load_user(session, "id", who.user_id);
    if (!user) fail(404, "user_not_found", "User from sub claim in JWT does not exist");
    if (auto* email = req.body.if_contains("email"); email && email->is_string() && !email->as_string().empty()) {
      if (normalized_email(req.body) != user->email)
        fail(422, "email_change_not_supported", "Changing the email address is not supported");
    }
    std::string now = schema::now_timestamp();
    if (data && data->is_object()) {
      for (const auto& [key, value] : data->as_object()) {
        if (value.is_null()) user->meta.erase(key);
        else user->meta[key] = value;
      }
      session.query("UPDATE auth_users SET raw_user_meta_data = ?, updated_at = ? WHERE id = ?",
                    {boost::json::serialize(user->meta), now, user->id});
    }
    if (!new_hash.empty()) {
      session.query("UPDATE auth_users SET encrypted_password = ?, updated_at = ? WHERE id = ?",
                    {new_hash, now, user->id});
      record_password_strength(session, user->id, password);
    }
    out = user_json(session, *load_user(session, "id", who.user_id));
  });
  return out;
}

}  // namespace brixel::auth
