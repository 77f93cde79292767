#pragma once
// Passwords kept in the desktop's secret store (the Secret Service on Linux, the credential
// store on Windows) under a key such as the server's address and the user, never in a file of
// the program's own. KeychainSecretStore is the real one; MemorySecretStore is the windows'
// tests' double.

#include <map>
#include <optional>
#include <string>

namespace tessaryn::platform {

// What a read found: the secret, none kept under the key (both empty), or why the store could
// not be asked (Error set, no secret).
struct SecretRead {
    std::optional<std::string> Secret;
    std::optional<std::string> Error;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret kept under `key`. Blocks until the store has answered.
    virtual SecretRead Read(const std::string &key) = 0;
    // Keeps `secret` under `key`, replacing what was there; the reason when it could not.
    virtual std::optional<std::string> Write(const std::string &key, const std::string &secret) = 0;
    // Forgets the secret under `key`; a key with none is no error. The reason when it could not.
    virtual std::optional<std::string> Remove(const std::string &key) = 0;
};

// The key a server account's password is kept under: "USER@ADDRESS".
std::string AccountKey(const std::string &serverAddress, const std::string &user);

// The desktop's secret store through QtKeychain, with its items under `service` (the program's
// name). Each call waits for the store's answer in a local event loop. Never falls back to a
// file in clear when the desktop has no secret store: that is an error.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(std::string service);
    SecretRead Read(const std::string &key) override;
    std::optional<std::string> Write(const std::string &key, const std::string &secret) override;
    std::optional<std::string> Remove(const std::string &key) override;

private:
    std::string service_;
};

// Secrets in memory; `failure`, when set, is the answer of every call, as a locked or missing
// keyring answers.
class MemorySecretStore final : public SecretStore {
public:
    SecretRead Read(const std::string &key) override;
    std::optional<std::string> Write(const std::string &key, const std::string &secret) override;
    std::optional<std::string> Remove(const std::string &key) override;

    std::map<std::string, std::string> secrets;
    std::optional<std::string> failure;
    int reads = 0;
};

} // namespace tessaryn::platform
