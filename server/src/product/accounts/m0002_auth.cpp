/*
 * Declares migration 2, which adds two send timestamps to auth_users and creates the session
 * service's tables. These hold sessions and their refresh tokens, one-time codes, PKCE flow
 * states, TOTP factors and their challenges, and rate-limit buckets. Each table tied to a person
 * references auth_users with CASCADE, and challenges do so through their factor, so deleting an
 * account removes its auth rows. The rate-limit table has no foreign key and is keyed by bucket
 * alone.
 */
#include "product/accounts/area.hpp"

namespace brixel::product::accounts {

using namespace schema;

// Session service: sessions with rotating refresh tokens, e-mailed one-time codes,
// PKCE flow states, TOTP factors and rate-limit buckets. Secrets are kept only as hashes,
// except the TOTP seeds, which verification needs.
Migration auth() {
  using T = Type;
  // A new session starts at aal1 with an empty amr JSON array; refreshed_at stays NULL until it is
  // written.
  Table sessions{"auth_sessions",
                 {col("id", T::uuid).required().random_id(),
                  col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
                  col("aal", T::text).required().def("'aal1'"),
                  col("amr", T::json).required().def("'[]'"),
                  col("created_at", T::timestamptz).required().now(),
                  col("refreshed_at", T::timestamptz)}};
  sessions.indexes = {{"user_id"}};

  Table refresh_tokens{"auth_refresh_tokens",
                       {col("id", T::uuid).required().random_id(),
                        col("session_id", T::uuid).required().ref("auth_sessions", "CASCADE"),
                        col("token_hash", T::text).required(),
                        col("revoked", T::boolean).required().def("false"),
                        col("created_at", T::timestamptz).required().now()}};
  // A presented refresh token is found by its hash, and this constraint lets each hash match at
  // most one row; revoked starts false.
  refresh_tokens.uniques = {{"token_hash"}};
  // Serves deleting a session's tokens, as sitzungen_beenden does for all of one person's
  // sessions.
  refresh_tokens.indexes = {{"session_id"}};

  Table codes{"auth_one_time_codes",
              {col("id", T::uuid).required().random_id(),
               col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
               col("purpose", T::text).required(),
               col("code_hash", T::text).required(),
               col("link_hash", T::text).required(),
               col("code_challenge", T::text),
               col("code_challenge_method", T::text),
               col("expires_at", T::timestamptz).required(),
               col("created_at", T::timestamptz).required().now()}};
  // At most one pending code per user and purpose, so a second signup or recovery code needs the
  // old row replaced; each link hash also occurs only once.
  codes.uniques = {{"user_id", "purpose"}, {"link_hash"}};
  codes.checks = {{"auth_one_time_codes_purpose_check", "purpose IN ('signup', 'recovery')"}};

  // Unlike one-time codes, flow states require the PKCE challenge and its method, and each
  // auth-code hash is unique.
  Table flows{"auth_flow_states",
              {col("id", T::uuid).required().random_id(),
               col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
               col("purpose", T::text).required(),
               col("auth_code_hash", T::text).required(),
               col("code_challenge", T::text).required(),
               col("code_challenge_method", T::text).required(),
               col("expires_at", T::timestamptz).required(),
               col("created_at", T::timestamptz).required().now()}};
  flows.uniques = {{"auth_code_hash"}};

  // New factors default to type totp, status unverified and an empty friendly name; last_used_step
  // stays NULL until written.
  Table factors{"auth_mfa_factors",
                {col("id", T::uuid).required().random_id(),
                 col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
                 col("friendly_name", T::text).required().def("''"),
                 col("factor_type", T::text).required().def("'totp'"),
                 col("status", T::text).required().def("'unverified'"),
                 col("secret", T::text).required(),
                 col("last_used_step", T::integer),
                 col("created_at", T::timestamptz).required().now(),
                 col("updated_at", T::timestamptz).required().now()}};
  factors.indexes = {{"user_id"}};
  factors.checks = {{"auth_mfa_factors_status_check", "status IN ('unverified', 'verified')"}};

  // A challenge lives only as long as its factor and carries its own expiry.
  Table challenges{"auth_mfa_challenges",
                   {col("id", T::uuid).required().random_id(),
                    col("factor_id", T::uuid).required().ref("auth_mfa_factors", "CASCADE"),
                    col("expires_at", T::timestamptz).required(),
                    col("created_at", T::timestamptz).required().now()}};
  challenges.indexes = {{"factor_id"}};

  // Fixed windows; `bucket` is a hash of the limit's scope and subject (address, user, factor).
  Table limits{"auth_rate_limits",
               {col("bucket", T::text).required(),
                col("window_start", T::number).required(),
                col("hits", T::integer).required()}};
  // Keyed by bucket alone, so each bucket has a single row with its window start and hit count.
  limits.primary_key = {"bucket"};

  // Version 2: the AddColumn steps extend migration 1's auth_users before the new tables, listed
  // with sessions ahead of refresh tokens and factors ahead of challenges.
  return {2,
          "auth",
          {AddColumn{"auth_users", col("confirmation_sent_at", T::timestamptz)},
           AddColumn{"auth_users", col("recovery_sent_at", T::timestamptz)},
           sessions, refresh_tokens, codes, flows, factors, challenges, limits}};
}

}  // namespace brixel::product::accounts
