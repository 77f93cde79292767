#include "platform/secret_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace tessaryn::platform {

std::string AccountKey(const std::string &serverAddress, const std::string &user) { return user + "@" + serverAddress; }

namespace {

// Starts `job` and waits for it: the store answers over D-Bus, and may first ask the user to
// unlock it.
std::optional<std::string> Run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoError)
        return std::nullopt;
    const QString why = job.errorString();
    return "the desktop's keyring answered: " + (why.isEmpty() ? QString("error %1").arg(job.error()) : why).toStdString();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(std::string service) : service_(std::move(service)) {}

SecretRead KeychainSecretStore::Read(const std::string &key)
{
    QKeychain::ReadPasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(key));
    const std::optional<std::string> error = Run(job);
    if (job.error() == QKeychain::EntryNotFound)
        return {};
    if (error)
        return {std::nullopt, error};
    return {job.textData().toStdString(), std::nullopt};
}

std::optional<std::string> KeychainSecretStore::Write(const std::string &key, const std::string &secret)
{
    QKeychain::WritePasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(key));
    job.setTextData(QString::fromStdString(secret));
    return Run(job);
}

std::optional<std::string> KeychainSecretStore::Remove(const std::string &key)
{
    QKeychain::DeletePasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(key));
    const std::optional<std::string> error = Run(job);
    if (job.error() == QKeychain::EntryNotFound)
        return std::nullopt;
    return error;
}

SecretRead MemorySecretStore::Read(const std::string &key)
{
    ++reads;
    if (failure)
        return {std::nullopt, failure};
    const auto found = secrets.find(key);
    if (found == secrets.end())
        return {};
    return {found->second, std::nullopt};
}

std::optional<std::string> MemorySecretStore::Write(const std::string &key, const std::string &secret)
{
    if (failure)
        return failure;
    secrets[key] = secret;
    return std::nullopt;
}

std::optional<std::string> MemorySecretStore::Remove(const std::string &key)
{
    if (failure)
        return failure;
    secrets.erase(key);
    return std::nullopt;
}

} // namespace tessaryn::platform
