#pragma once
#include "mail/mailer.hpp"

// The German mails of the session service.
namespace brixel::mail {

Message confirmation_mail(const std::string& to, const std::string& name, const std::string& link,
                          const std::string& code);
Message recovery_mail(const std::string& to, const std::string& link, const std::string& code);
// To the owner of an address someone tried to register again.
Message signup_attempt_mail(const std::string& to, const std::string& name);

}  // namespace brixel::mail
