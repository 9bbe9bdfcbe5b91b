/*
 * Serves the HTTP authentication endpoints. handle parses the request target, strips an optional
 * "/auth/v1" prefix, decodes the query parameters and parses a JSON object body of up to 64 KiB,
 * then hands a Req to Impl::dispatch, which routes it by method and path. Handlers and helpers
 * report problems by throwing AuthError through fail. handle turns those into JSON error bodies,
 * and turns database errors into a generic 500. Impl holds the shared state (database, keys,
 * mailer, public_url). The free helpers load user rows, build the user JSON, normalise emails and
 * judge password strength.
 */
#include "auth/auth_service.hpp"

#include <boost/url.hpp>
#include <chrono>
#include <ctime>

#include "auth/service_internal.hpp"
#include "brixel/accounts/password_policy.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::auth {

namespace bh = http::beast_http;

// Never returns normally. dispatch relies on this for its final 404, which has no return statement
// after it.
void fail(unsigned status, std::string code, std::string message) {
  throw AuthError(status, std::move(code), std::move(message));
}

long long now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// gmtime_r yields years counted from 1900 and months from 0, hence the offsets. The time of day is
// passed as seconds since midnight, so 13:05:09 becomes 47109.
std::string timestamp_at(long long unix_seconds) {
  std::time_t seconds = static_cast<std::time_t>(unix_seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return schema::format_timestamp(utc.tm_year + 1900, static_cast<unsigned>(utc.tm_mon + 1),
                                static_cast<unsigned>(utc.tm_mday),
                                utc.tm_hour * 3600LL + utc.tm_min * 60LL + utc.tm_sec, 0);
}

// Only value is bound as a parameter; column is pasted into the SQL text, so callers must pass a
// fixed column name. Only the first row is read. Missing id, email or password become empty
// strings, while nullable timestamps stay nullopt.
std::optional<UserRow> load_user(db::Session& session, std::string_view column, const std::string& value) {
  auto result = session.query(
      "SELECT id, email, encrypted_password, email_confirmed_at, raw_user_meta_data, last_sign_in_at, "
      "created_at, updated_at, confirmation_sent_at, recovery_sent_at FROM auth_users WHERE " +
          std::string(column) + " = ?",
      {value});
  if (result.empty()) return std::nullopt;
  UserRow user;
  user.id = result.text(0, 0).value_or("");
  user.email = result.text(0, 1).value_or("");
  user.encrypted_password = result.text(0, 2).value_or("");
  user.email_confirmed_at = result.text(0, 3);
  boost::system::error_code error;
  // Metadata that is absent, unparsable or not a JSON object leaves user.meta at its default.
  auto meta = boost::json::parse(result.text(0, 4).value_or("{}"), error);
  if (!error && meta.is_object()) user.meta = meta.as_object();
  user.last_sign_in_at = result.text(0, 5);
  user.created_at = result.text(0, 6);
  user.updated_at = result.text(0, 7);
  user.confirmation_sent_at = result.text(0, 8);
  user.recovery_sent_at = result.text(0, 9);
  return user;
}

// True as soon as one factor of the user has status 'verified'; unverified factors do not count.
bool has_verified_factor(db::Session& session, const std::string& user_id) {
  return !session.query("SELECT 1 FROM auth_mfa_factors WHERE user_id = ? AND status = 'verified' LIMIT 1",
                        {user_id})
              .empty();
}

// Factors are listed in creation order with id as tie-breaker. A NULL type or status falls back to
// "totp" or "unverified", and other NULL columns become empty strings.
boost::json::object user_json(db::Session& session, const UserRow& user) {
  auto optional_text = [](const std::optional<std::string>& text) -> boost::json::value {
    return text ? boost::json::value(*text) : boost::json::value(nullptr);
  };
  boost::json::array factors;
  auto rows = session.query(
      "SELECT id, friendly_name, factor_type, status, created_at, updated_at FROM auth_mfa_factors "
      "WHERE user_id = ? ORDER BY created_at, id",
      {user.id});
  for (std::size_t i = 0; i < rows.rows.size(); ++i)
    factors.push_back(boost::json::object{{"id", rows.text(i, 0).value_or("")},
                                          {"friendly_name", rows.text(i, 1).value_or("")},
                                          {"factor_type", rows.text(i, 2).value_or("totp")},
                                          {"status", rows.text(i, 3).value_or("unverified")},
                                          {"created_at", rows.text(i, 4).value_or("")},
                                          {"updated_at", rows.text(i, 5).value_or("")}});
  // The single email identity reuses the user id for its id, identity_id and user_id, and reports
  // the email as verified exactly when email_confirmed_at is set.
  boost::json::object identity_data{{"sub", user.id}, {"email", user.email}, {"email_verified", user.email_confirmed_at.has_value()}};
  return boost::json::object{
      {"id", user.id},
      {"aud", "authenticated"},
      {"role", "authenticated"},
      {"email", user.email},
      {"email_confirmed_at", optional_text(user.email_confirmed_at)},
      {"confirmed_at", optional_text(user.email_confirmed_at)},
      {"phone", ""},
      {"confirmation_sent_at", optional_text(user.confirmation_sent_at)},
      {"recovery_sent_at", optional_text(user.recovery_sent_at)},
      {"last_sign_in_at", optional_text(user.last_sign_in_at)},
      {"app_metadata", boost::json::object{{"provider", "email"}, {"providers", boost::json::array{"email"}}}},
      {"user_metadata", user.meta},
      {"identities", boost::json::array{boost::json::object{{"id", user.id},
                                                            {"identity_id", user.id},
                                                            {"user_id", user.id},
                                                            {"provider", "email"},
                                                            {"identity_data", identity_data},
                                                            {"created_at", optional_text(user.created_at)},
                                                            {"updated_at", optional_text(user.updated_at)}}}},
      {"factors", factors},
      {"created_at", optional_text(user.created_at)},
      {"updated_at", optional_text(user.updated_at)},
      {"is_anonymous", false}};
}

// A missing key and a non-string value both give an empty string, so callers cannot tell them
// apart from an explicit "".
std::string text_field(const boost::json::object& body, std::string_view name) {
  auto* value = body.if_contains(name);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

std::string normalized_email(const boost::json::object& body) {
  std::string raw = text_field(body, "email");
  auto first = raw.find_first_not_of(" \t\r\n");
  auto last = raw.find_last_not_of(" \t\r\n");
  std::string email = first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
  for (char& c : email)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (email.empty()) fail(400, "validation_failed", "An email address is required");
  auto at = email.find('@');
  // Requires at most 255 characters and exactly one '@', which must not be the first character.
  bool valid = email.size() <= 255 && at != std::string::npos && at > 0 && email.find('@', at + 1) == std::string::npos;
  if (valid) {
    std::string domain = email.substr(at + 1);
    auto dot = domain.rfind('.');
    // The domain needs a dot that is not its first character and has at least one character after
    // it: "a.b" passes (dot 1, 1+2 <= 3) but "a." fails (3 > 2). A leading dot or an empty label
    // ("..") is rejected.
    valid = dot != std::string::npos && dot > 0 && dot + 2 <= domain.size() && domain.front() != '.' &&
            domain.find("..") == std::string::npos;
    for (unsigned char c : email)
      if (c <= ' ' || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"' || c == '\\')
        valid = false;
  }
  if (!valid) fail(400, "email_address_invalid", "Unable to validate email address: invalid format");
  return email;
}

// Returns nullopt when the policy check passes. Otherwise requirement 0 produces the "length"
// reason, and a failure of any of requirements 1 to 3 produces a single "characters" reason. When
// both apply, the two messages are joined with a space.
std::optional<boost::json::object> weak_password_report(const std::string& password) {
  auto check = accounts::pruefePasswort(password);
  if (check.erfuellt) return std::nullopt;
  boost::json::array reasons;
  std::string message;
  if (!check.anforderungen[0].erfuellt) {
    reasons.push_back("length");
    message = "Password should be at least " + std::to_string(accounts::PASSWORT_MINDESTLAENGE) + " characters.";
  }
  if (!check.anforderungen[1].erfuellt || !check.anforderungen[2].erfuellt || !check.anforderungen[3].erfuellt) {
    reasons.push_back("characters");
    message += std::string(message.empty() ? "" : " ") +
               "Password should contain at least one character of each: lower case letter, upper case letter, digit.";
  }
  return boost::json::object{{"reasons", reasons}, {"message", message}};
}

// Only state changes are written. password_weak_since is set only while it is NULL, so the first
// weak moment is kept across later weak passwords, and it is cleared only while it is set.
void record_password_strength(db::Session& session, const std::string& user_id, const std::string& password) {
  if (accounts::pruefePasswort(password).erfuellt)
    session.query("UPDATE profiles SET password_weak_since = NULL WHERE id = ? AND password_weak_since IS NOT NULL",
                  {user_id});
  else
    session.query("UPDATE profiles SET password_weak_since = ? WHERE id = ? AND password_weak_since IS NULL",
                  {schema::now_timestamp(), user_id});
}

// Throws 422 with the report's message. Only its reasons go into the extra "weak_password" field.
void require_strong_password(const std::string& password) {
  auto report = weak_password_report(password);
  if (!report) return;
  AuthError error(422, "weak_password", std::string(report->at("message").as_string()));
  error.extra["weak_password"] = boost::json::object{{"reasons", report->at("reasons")}};
  throw error;
}

namespace {

// Extra fields are copied first, so a same-named key in extra is overwritten by the code and
// message. Both naming styles (code/error_code, msg/message) carry the same values.
http::Response error_response(const http::Request& request, const AuthError& error) {
  boost::json::object body = error.extra;
  body["code"] = error.code;
  body["error_code"] = error.code;
  body["msg"] = error.message;
  body["message"] = error.message;
  http::Response response =
      http::json_response(request, static_cast<bh::status>(error.status), boost::json::serialize(body));
  response.set("X-Supabase-Api-Version", "2024-01-01");
  return response;
}

// Percent-decodes a query key or value taken from the encoded parameter view.
std::string decode(boost::core::string_view text) {
  auto decoded = boost::urls::pct_string_view(text);
  return std::string(decoded.decode());
}

}  // namespace

std::string AuthService::Impl::safe_redirect(const std::string& wanted) const {
  const std::string& site = public_url;
  // Only the configured public address and the desktop scheme: a code must not travel elsewhere.
  if (wanted == site || wanted.starts_with(site + "/") || wanted.starts_with(site + "?") ||
      wanted.starts_with(site + "#") || wanted.starts_with("brixel://"))
    return wanted;
  return site + "/";
}

std::string AuthService::Impl::code_hash(const std::string& purpose, const std::string& user_id,
                                         const std::string& code) const {
  // Keyed with the JWT secret, and purpose, user id and code are separated by newlines, so the
  // same code yields a different hash for another purpose or user. The digest is returned as
  // base64url text.
  return crypto::base64url_encode(crypto::hmac_sha256(keys.jwt_secret, purpose + "\n" + user_id + "\n" + code));
}

void AuthService::Impl::limit(std::initializer_list<Hit> hits, const char* code) {
  // When count_hits yields a wait value for the given counters, the request is refused with 429
  // and a message built from that wait.
  if (auto wait = count_hits(database, std::span<const Hit>(hits.begin(), hits.size())))
    fail(429, code, wait_message(*wait));
}

void AuthService::Impl::limit_guesses(const Req& req, const std::string& account, const GuessLimits& kind) {
  // Checks three counters: the account together with the client address (newline-joined so the
  // pair key stays distinct), the account alone and the client alone.
  limit({{kind.per_account_client, account + "\n" + req.in.client_address},
         {kind.per_account, account},
         {kind.per_client, req.in.client_address}},
        "over_request_rate_limit");
}

http::Response AuthService::Impl::dispatch(Req& req) {
  const auto method = req.in.message.method();
  const std::string& path = req.path;
  auto json = [&](const boost::json::value& value) {
    http::Response response = http::json_response(req.in.message, bh::status::ok, boost::json::serialize(value));
    response.set("X-Supabase-Api-Version", "2024-01-01");
    return response;
  };
  // Matched before the apikey check, so GET /verify is the only route that works without an apikey
  // header.
  if (path == "/verify" && method == bh::verb::get) return verify_link(req);

  auto apikey = req.in.message.find("apikey");
  // A missing header and a wrong key both give 401. The comparison is constant-time.
  if (apikey == req.in.message.end() || !crypto::constant_time_equal(apikey->value(), keys.publishable_key))
    fail(401, "no_api_key", "Invalid API key");

  if (method == bh::verb::post) {
    if (path == "/signup") return json(signup(req));
    if (path == "/token") return json(token(req));
    if (path == "/verify") return json(verify(req));
    if (path == "/resend") return json(resend(req));
    if (path == "/recover") return json(recover(req));
    if (path == "/logout") {
      logout(req);
      http::Response response = http::make_response(req.in.message, bh::status::no_content, "", "application/json");
      response.set("X-Supabase-Api-Version", "2024-01-01");
      return response;
    }
    if (path == "/factors") return json(enroll(req));
  }
  if (path == "/user") {
    if (method == bh::verb::get) return json(get_user(req));
    if (method == bh::verb::put) return json(update_user(req));
  }
  // "/factors/" is 9 characters long. "/factors/abc/verify" yields factor_id "abc" and action
  // "/verify", while "/factors/abc" leaves action empty, which only DELETE accepts.
  if (path.starts_with("/factors/")) {
    std::string rest = path.substr(9);
    auto slash = rest.find('/');
    std::string factor_id = rest.substr(0, slash);
    std::string action = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (method == bh::verb::delete_ && action.empty()) return json(unenroll(req, factor_id));
    if (method == bh::verb::post && action == "/challenge") return json(challenge(req, factor_id));
    if (method == bh::verb::post && action == "/verify") return json(verify_factor(req, factor_id));
  }
  // Static settings that do not depend on configuration or the database.
  if (path == "/settings" && method == bh::verb::get)
    return json(boost::json::object{{"external", boost::json::object{{"email", true}}},
                                    {"disable_signup", false},
                                    {"mailer_autoconfirm", false}});
  // Every combination of method and path not matched above, including other methods on /user, ends
  // here.
  fail(404, "not_found", "Not found");
}

AuthService::AuthService(db::Database& database, const api::Keys& keys, mail::Mailer& mailer, std::string public_url)
    : impl_(std::make_unique<Impl>(Impl{database, keys, mailer, std::move(public_url)})) {
  while (!impl_->public_url.empty() && impl_->public_url.back() == '/') impl_->public_url.pop_back();
  if (impl_->public_url.empty()) throw std::invalid_argument("auth: public address missing");
}

AuthService::~AuthService() = default;

http::Response AuthService::handle(const http::Incoming& incoming) {
  const http::Request& request = incoming.message;
  try {
    // An unparsable target is reported as a 400 through the AuthError handler below.
    auto target = boost::urls::parse_origin_form(request.target());
    if (!target) fail(400, "validation_failed", "Malformed request address");
    std::string path = target->path();
    // "/auth/v1/token" becomes "/token", and a bare "/auth/v1" becomes "", which the next line
    // turns into "/".
    Req req{incoming, path.starts_with("/auth/v1") ? path.substr(8) : path, {}, {}};
    if (req.path.empty()) req.path = "/";
    // Assigning through the key means a repeated parameter keeps its last value.
    for (auto param : target->encoded_params()) req.query[decode(param.key)] = decode(param.value);
    const std::string& body = request.body();
    // The size limit is checked before any parsing, so an oversized body is never handed to the
    // JSON parser.
    if (body.size() > 64 * 1024) fail(413, "request_too_large", "Request body too large");
    // An empty or whitespace-only body leaves req.body empty. Anything else must parse as a JSON
    // object, and arrays or scalars are rejected.
    if (!body.empty() && body.find_first_not_of(" \t\r\n") != std::string::npos) {
      boost::system::error_code error;
      auto parsed = boost::json::parse(body, error);
      if (error || !parsed.is_object()) fail(400, "bad_json", "Could not parse request body as JSON");
      req.body = std::move(parsed.as_object());
    }
    return impl_->dispatch(req);
  } catch (const AuthError& error) {
    return error_response(request, error);
  } catch (const db::DbError& error) {
    log::line("auth", "database error " + error.code);
    return error_response(request, AuthError(500, "unexpected_failure", "Unexpected failure, please try again"));
  }
}

}  // namespace brixel::auth
