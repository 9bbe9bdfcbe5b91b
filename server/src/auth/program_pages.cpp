#include "auth/program_pages.hpp"

namespace brixel::auth {

namespace bh = http::beast_http;

namespace {

struct PageText {
  bh::status status;
  const char* title;
  const char* text;
};

PageText text_of(ProgramPage page) {
  switch (page) {
    case ProgramPage::confirmed:
      return {bh::status::ok, "E-Mail-Adresse bestätigt",
              "Du kannst jetzt zum Brixel-Programm zurückkehren und dich dort anmelden."};
    case ProgramPage::enter_code:
      return {bh::status::ok, "Code in Brixel eingeben",
              "Gib den Bestätigungscode aus der E-Mail in Brixel ein, um dort ein neues Passwort festzulegen."};
    case ProgramPage::too_many:
      return {bh::status::too_many_requests, "Zu viele Versuche",
              "Bitte warte ein paar Minuten und öffne den Link dann noch einmal."};
    case ProgramPage::invalid:
      break;
  }
  return {bh::status::bad_request, "Link ungültig oder abgelaufen",
          "Dieser Link gilt nicht mehr. Fordere in Brixel eine neue E-Mail an."};
}

}  // namespace

http::Response program_page(const http::Request& request, ProgramPage page) {
  PageText t = text_of(page);
  std::string body = std::string(
                         "<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>") +
                     t.title +
                     " – Brixel</title><style>"
                     "body{margin:0;font-family:system-ui,sans-serif;background:#fafafa;color:#111}"
                     "main{max-width:28rem;margin:18vh auto;padding:0 1.5rem;text-align:center}"
                     ".marke{letter-spacing:.3em;font-weight:800;font-size:.85rem}"
                     "h1{font-size:1.5rem}p{line-height:1.5;color:#444}"
                     "@media (prefers-color-scheme:dark){body{background:#111;color:#f0f0f0}p{color:#bbb}}"
                     "</style></head><body><main><p class=\"marke\">BRIXEL</p><h1>" +
                     t.title + "</h1><p>" + t.text + "</p></main></body></html>";
  http::Response response = http::make_response(request, t.status, std::move(body), "text/html; charset=utf-8");
  response.set(bh::field::cache_control, "no-store");
  // The address holds the link's token: it must not travel on as a referrer.
  response.set("Referrer-Policy", "no-referrer");
  response.set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
  response.set("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace brixel::auth
