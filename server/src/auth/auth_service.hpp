#pragma once
#include <memory>
#include <string>

#include "api/caller.hpp"
#include "db/database.hpp"
#include "http/types.hpp"
#include "mail/mailer.hpp"

namespace brixel::auth {

// The session service under /auth/v1, in the wire format of the official JS client:
// sign-up with e-mail confirmation, password, refresh-token and PKCE grants, sign-out,
// user read and update, recovery, TOTP second factor.
class AuthService {
 public:
  // `public_url`: the configured address links and redirects are built on.
  AuthService(db::Database& database, const api::Keys& keys, mail::Mailer& mailer, std::string public_url);
  ~AuthService();
  // `incoming`'s target starts with /auth/v1.
  http::Response handle(const http::Incoming& incoming);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brixel::auth
